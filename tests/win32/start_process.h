// Starting the saver from a test tool, as the display control panel does:
// CreateProcess with its command line.
//
// Under load Wine now and then refuses a start with ERROR_INTERNAL_ERROR
// before the program has run at all. Such a start is tried again, at most
// three times in all, each refusal said on the tool's output; any other
// failure, and the third refusal, is returned as it is (GetLastError).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline bool startProcess(const std::string& commandLine, PROCESS_INFORMATION& pi, std::FILE* out,
                         const char* tool) {
    for (int attempt = 1;; ++attempt) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        pi = {};
        std::string line = commandLine;  // CreateProcessA may write into it
        if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return true;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
            SetLastError(error);
            return false;
        }
        std::fprintf(out, "%s: Wine refused to start %s (internal error, try %d of 3); trying again\n", tool,
                     commandLine.c_str(), attempt);
        std::fflush(out);
        Sleep(500);
    }
}
