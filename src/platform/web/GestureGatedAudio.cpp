/*
 * Stands between the engine and a real audio backend, giving out its own voice ids and keeping
 * each voice either in _held as a request or in _onDevice as a device id. Start chooses the side,
 * and Update moves the held voices across once a device exists and _running reports true.
 * OpenDevice supplies a late device, so until it succeeds nothing leaves _held.
 */
#include "platform/web/GestureGatedAudio.h"

#include <iterator>
#include <string>
#include <utility>

namespace platform::web
{

GestureGatedAudio::GestureGatedAudio(std::unique_ptr<engine::AudioBackend> device,
                                     std::function<bool()> running,
                                     std::function<void(const std::vector<Released>&)> released)
    : _device(std::move(device)), _running(std::move(running)), _released(std::move(released))
{
}

GestureGatedAudio::GestureGatedAudio(Opener open, std::string name, std::function<bool()> running,
                                     std::function<void(const std::vector<Released>&)> released)
    : _open(std::move(open)), _name(std::move(name)), _running(std::move(running)),
      _released(std::move(released))
{
}

bool GestureGatedAudio::OpenDevice()
{
    if (_device) return true;
    if (!_open) return false;
    // Moved out and cleared so the opener runs at most once. After a failure both _device and
    // _open are empty, which is how Start knows to stop holding voices.
    Opener open = std::move(_open);
    _open = nullptr;
    _device = open();
    if (!_device)
    {
        // No sound in this page: what was held is let go.
        _held.clear();
        return false;
    }
    // A pause requested before the device existed was only remembered, so it is passed on now.
    if (_paused) _device->SetPaused(true);
    return true;
}

void GestureGatedAudio::SetPaused(bool paused)
{
    _paused = paused;
    if (_device) _device->SetPaused(paused);
}

engine::VoiceId GestureGatedAudio::Start(const engine::VoiceStart& voice)
{
    const engine::VoiceId id = _nextId++;
    if (_nextId == engine::NoVoice) _nextId = 1;
    // A device that would not open plays nothing and holds nothing.
    if (!_device && !_open) return id;
    // While older voices are still held, a new one joins them even if the output already runs, and
    // Update releases them together.
    if (!_device)
        _held[id] = voice;
    else if (_held.empty() && _running && _running())
        _onDevice[id] = _device->Start(voice);
    else
        _held[id] = voice;
    return id;
}

void GestureGatedAudio::SetVolume(engine::VoiceId voice, float volume)
{
    // A held voice has no device id yet, so the new volume is written into its stored request.
    if (auto held = _held.find(voice); held != _held.end())
        held->second.Volume = volume;
    else if (auto on = _onDevice.find(voice); on != _onDevice.end())
        _device->SetVolume(on->second, volume);
}

void GestureGatedAudio::Stop(engine::VoiceId voice)
{
    _held.erase(voice);
    if (auto on = _onDevice.find(voice); on != _onDevice.end())
    {
        _device->Stop(on->second);
        _onDevice.erase(on);
    }
}

bool GestureGatedAudio::IsPlaying(engine::VoiceId voice) const
{
    // Held voices report as playing, so a caller does not take a waiting sound for a finished one.
    if (_held.count(voice) != 0) return true;
    auto on = _onDevice.find(voice);
    return on != _onDevice.end() && _device->IsPlaying(on->second);
}

void GestureGatedAudio::Update(double time)
{
    if (!_device) return;
    _device->Update(time);
    // Voices the device has finished with are forgotten here too.
    for (auto it = _onDevice.begin(); it != _onDevice.end();)
        it = _device->IsPlaying(it->second) ? std::next(it) : _onDevice.erase(it);
    if (_held.empty() || !_running || !_running()) return;

    std::vector<Released> released;
    for (const auto& [id, voice] : _held)
    {
        Released r;
        r.Clip = voice.Clip ? voice.Clip->Name() : std::string();
        r.Offset = voice.Offset;
        r.Loop = voice.Loop;
        const double length = voice.Clip ? voice.Clip->Length() : 0.0;
        // Dropped once the wait covers what was left to play: a 2 second one-shot asked for at
        // time 10 with offset 0.5 goes from time 11.5 on. Loops are kept however long they waited.
        r.Dropped = !voice.Loop && time - voice.Time >= length - voice.Offset;
        if (!r.Dropped) _onDevice[id] = _device->Start(voice);
        released.push_back(std::move(r));
    }
    // Emptied before the callback, so a voice started from inside it is not held behind those just
    // released.
    _held.clear();
    if (_released) _released(released);
}

} // namespace platform::web
