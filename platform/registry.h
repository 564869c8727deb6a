// Registry values, kept in a small INI file: each section is a key path
// ("HKEY_LOCAL_MACHINE\Enum\Root\Modem\0000"), each entry a string value of
// that key. A key exists when a section names it or a key below it. Names
// compare without regard to case; subkeys are listed in the order of their
// first appearance in the file.
//
// The file is "registry.ini" in $XDG_CONFIG_HOME/vantrel/ (else
// $HOME/.config/vantrel/); Registry_Set_Directory points it elsewhere
// (tests use a temporary directory). Values are read afresh on every call.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using RegistryKey = uint32_t;  // 0 is no key
constexpr RegistryKey REGISTRY_LOCAL_MACHINE = 1;
constexpr RegistryKey REGISTRY_CURRENT_USER = 2;

// The directory the file lies in; null or "" returns to the default.
void Registry_Set_Directory(const char* directory);
std::string Registry_File();

// Opens an existing subkey ("A\B" opens two levels down); 0 when absent.
RegistryKey Registry_Open_Key(RegistryKey parent, const char* subkey);
// Opens the subkey, making it when absent; 0 when the file cannot be written.
RegistryKey Registry_Create_Key(RegistryKey parent, const char* subkey);
// Closing a root key does nothing.
void Registry_Close_Key(RegistryKey key);

// The number of direct subkeys and the length of the longest name.
bool Registry_Query_Key(RegistryKey key, int& subkeys, int& longest_name);
// The name of direct subkey number index (0 ..); false past the last.
bool Registry_Enum_Key(RegistryKey key, int index, std::string& name);

bool Registry_Query_Value(RegistryKey key, const char* name, std::string& value);
bool Registry_Set_Value(RegistryKey key, const char* name, const char* value);

}  // namespace platform
