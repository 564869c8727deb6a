// One running game per working directory. Several games may run on one
// machine (that is how the network is tested), each in its own directory, so
// the probe is scoped to the working directory, or to the directory that
// VANTREL_RUNTIME_DIR names when it is set.
#pragma once

namespace platform {

// The instance's runtime directory: VANTREL_RUNTIME_DIR when set, else the
// working directory (".").
const char* Runtime_Directory();

// True when no other game holds the scope: this one holds it from now until
// Release_Single_Instance or its end. When another holds it, that one is
// asked to bring its window to the front, and the result is false.
bool Claim_Single_Instance();
void Release_Single_Instance();
// Asks the game holding the scope to come forward, without claiming the
// scope; false when no game holds it.
bool Ask_Instance_Forward();

// Takes the requests of later starts waiting for the holder; the number
// taken. The window pump calls it and raises the window for them.
int Serve_Instance_Requests();

// How many requests the holder has taken since it claimed the scope.
int Instance_Requests_Served();

}  // namespace platform
