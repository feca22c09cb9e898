#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in
// it afterwards. Made with mkdtemp, so two tests (or two runs of ctest -j) never share one.
//
//   TempFolder dir;                       // "/tmp/quorlet-test-Ab3xYz"
//   dir.Path() / "prefs.json"             // a std::filesystem::path
//   dir / "SavedLevels.yaml"              // the same as a std::string

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace TestSupport
{

class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "quorlet-test-")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        _path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

} // namespace TestSupport
