// Helpers for the file-class tests: an error hook that records what it is
// told, and plain reads and writes of host files to set up and check them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ReportedError {
    int Code;
    bool CanRetry;
    std::string Name;
    bool operator==(const ReportedError&) const = default;
};

// Any file class with its error hook recording the reports.
template <class Base>
class Recording : public Base {
public:
    using Base::Base;
    void Report_Error(int code, bool can_retry, const char* name) override
    {
        Errors.push_back({code, can_retry, name != nullptr ? name : ""});
    }
    std::vector<ReportedError> Errors;
};

inline void Write_Host_File(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Read_Host_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes 0, 1, 2, ... 255, 0, ... of the given length.
inline std::string Counting_Bytes(int length)
{
    std::string bytes(static_cast<size_t>(length), '\0');
    for (int i = 0; i < length; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i & 0xFF);
    return bytes;
}
