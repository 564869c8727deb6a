// The data kit: writes the game's whole data set, made from scratch.
#pragma once

#include <string>

namespace datakit {

// Writes every data file of the game into the directory (created when
// missing). Returns false, with a message on stderr, when a file cannot be
// written.
bool Build_Data_Set(const std::string& directory);

}  // namespace datakit
