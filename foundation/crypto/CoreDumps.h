#pragma once

// The program's passwords live in its memory while it runs, so it leaves no core dump
// and lets no other process of the user read its memory. Developers who need a dump
// set VELONTRA_CORE_DUMPS=1 before starting it.
class CoreDumps {
public:
    static constexpr const char* EnvironmentVariable = "VELONTRA_CORE_DUMPS";

    // Called first thing at start; true when dumps are now off.
    static bool DisableUnlessAsked();
    // The process's own state: a core size limit of 0 and not dumpable.
    static bool Disabled();
};
