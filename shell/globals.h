// The game's long-lived objects that the shell's start-up fills: built in
// one fixed order with the other globals and destroyed in the reverse order.
#pragma once

#include "library/buffer.h"
#include "library/pathfile.h"
#include "library/pk.h"
#include "library/random.h"
#include "library/rndstraw.h"
#include "library/timer.h"
#include "model/qvini.h"
#include "model/version.h"

// The 320x200 page movies are drawn into, and the 640x400 one of the logo.
extern PixelBufferClass LowResPage;
extern PixelBufferClass LowResScreen;
extern PixelBufferClass HighResMoviePage;
// The archive key: the public half opens the archives; the private half
// stays empty in the game.
extern PublicKeyClass BuiltinPublicKey;
extern PublicKeyClass BuiltinPrivateKey;
// "RULES.INI" as read at start-up.
extern QVINIClass RulesINI;
extern RandomClass NonSyncRandom;
extern RandomStrawClass KeyRandomSource;
extern VersionClass VersionInfo;
// The frame's time budget over system ticks, and the stopwatch over system
// ticks that times each frame's work.
extern TickCountdownClass FrameTimer;
extern TickTimerClass TickClock;
extern TickCountdownClass EndCountdown;
extern CountdownClass<SystemTickSource> SystemCountdown;
extern CDDriveListClass CDDriveList;
