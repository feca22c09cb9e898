#pragma once
// A fresh folder under the system's temporary folder for one test, removed afterwards.

#include <filesystem>
#include <random>
#include <string>

namespace testing_support
{

class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "quorlet-test-")
    {
        std::random_device r;
        _path = std::filesystem::temp_directory_path() / (prefix + std::to_string(r()) + std::to_string(r()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace testing_support
