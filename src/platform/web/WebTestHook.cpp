#include "platform/web/WebTestHook.h"

#include "base/SafeFile.h"
#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string_view>

namespace platform::web
{

// Test files are named by the test; only plain names are taken, so a name can never reach
// outside the data folder.
static bool IsPlainName(std::string_view name)
{
    if (name.empty() || name.size() > 64 || name.front() == '.')
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
                       });
}

constexpr std::size_t MaxTestFileBytes = 64 * 1024;

WebTestHook& WebTestHook::Instance()
{
    static WebTestHook hook;
    return hook;
}

void WebTestHook::Log(const std::string& type, nlohmann::json fields)
{
    if (!_enabled)
    {
        return;
    }
    if (!fields.is_object())
    {
        fields = nlohmann::json{{"value", std::move(fields)}};
    }
    // Entries of the engine's own log keep their type and frame.
    if (!fields.contains("type"))
    {
        fields["type"] = type;
    }
    if (!fields.contains("frame"))
    {
        fields["frame"] = _frame;
    }
    fields["seq"] = _logged++;
    _events.push_back(std::move(fields));
    while (_events.size() > MaxEvents)
    {
        _events.pop_front();
    }
}

std::string WebTestHook::Report() const
{
    nlohmann::json report = _statusReporter ? _statusReporter() : nlohmann::json::object();
    if (!report.is_object())
    {
        report = nlohmann::json::object();
    }
    nlohmann::json events = nlohmann::json::array();
    for (const auto& event : _events)
    {
        events.push_back(event);
    }
    report["events"] = std::move(events);
    report["eventsLogged"] = _logged;
    report["scene"] = _sceneReporter ? _sceneReporter() : nlohmann::json();
    report["play"] = _playReporter ? _playReporter() : nlohmann::json();
    report["list"] = _listReporter ? _listReporter() : nlohmann::json();
    // Text the game made may not be valid UTF-8; never let a report throw.
    return report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WebTestHook::ObjectPoint(const std::string& name) const
{
    // Names come from the page: only plain ones are looked up.
    if (!_enabled || !_objectLocator || !IsPlainName(name))
    {
        return "null";
    }
    return _objectLocator(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace platform::web

// Puts the audio output in the state a phone's browser starts it in.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quorlet_suspend_audio, (), {
    try {
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var context = AL.contexts[id];
                if (context && context.audioCtx) context.audioCtx.suspend();
            }
        }
    } catch (e) {
    }
});
// clang-format on

using platform::web::IsPlainName;
using platform::web::MaxTestFileBytes;

extern "C"
{

    EMSCRIPTEN_KEEPALIVE void quorlet_test_enable()
    {
        platform::web::WebTestHook::Instance().Enable();
    }

    EMSCRIPTEN_KEEPALIVE void quorlet_test_suspend_audio()
    {
        if (platform::web::WebTestHook::Instance().Enabled())
        {
            quorlet_suspend_audio();
        }
    }

    // Where an object is on the page, as JSON text; valid until the next call.
    EMSCRIPTEN_KEEPALIVE const char* quorlet_test_object_point(const char* name)
    {
        static std::string point;
        point =
            name != nullptr ? platform::web::WebTestHook::Instance().ObjectPoint(name) : std::string("null");
        return point.c_str();
    }

    // The returned text stays valid until the next call.
    EMSCRIPTEN_KEEPALIVE const char* quorlet_test_report()
    {
        static std::string report;
        auto& hook = platform::web::WebTestHook::Instance();
        report = hook.Enabled() ? hook.Report() : std::string("null");
        return report.c_str();
    }

    EMSCRIPTEN_KEEPALIVE int quorlet_test_write_file(const char* name, const char* text)
    {
        auto& hook = platform::web::WebTestHook::Instance();
        auto& storage = platform::web::WebStorage::Instance();
        if (!hook.Enabled() || name == nullptr || text == nullptr || !IsPlainName(name) || !storage.Ready())
        {
            return 0;
        }
        std::string_view content(text);
        if (content.size() > MaxTestFileBytes)
        {
            return 0;
        }
        if (Base::SafeFile::Write(storage.Path() + "/" + name, content))
        {
            return 0;
        }
        hook.Log("test.write", {{"name", name}, {"bytes", content.size()}});
        return 1;
    }

    // Returns the file's text, or null when it is missing, larger than the hook's limit, or the name
    // is not a plain name.
    EMSCRIPTEN_KEEPALIVE const char* quorlet_test_read_file(const char* name)
    {
        static std::string content;
        auto& hook = platform::web::WebTestHook::Instance();
        auto& storage = platform::web::WebStorage::Instance();
        if (!hook.Enabled() || name == nullptr || !IsPlainName(name) || !storage.Ready())
        {
            return nullptr;
        }
        // Bounded: a file larger than the hook's limit is refused rather than read whole.
        auto read = Base::SafeFile::Read(storage.Path() + "/" + name, MaxTestFileBytes);
        if (!read)
        {
            return nullptr;
        }
        content = std::move(*read);
        return content.c_str();
    }
}
