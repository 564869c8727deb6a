// Trigger types: the scenario's named triggers. For now only what the INI
// accessors need: a trigger type has a name, and the ones that exist can be
// found by it.
#pragma once

class TriggerTypeClass {
public:
    explicit TriggerTypeClass(const char* name);
    ~TriggerTypeClass();
    TriggerTypeClass(const TriggerTypeClass&) = delete;
    TriggerTypeClass& operator=(const TriggerTypeClass&) = delete;

    // The existing trigger type of that name, ignoring case, the oldest
    // first; null for none or a null name.
    static TriggerTypeClass* By_Name(const char* name);

    const char* Name() const { return IniName; }

    char IniName[24];
};
