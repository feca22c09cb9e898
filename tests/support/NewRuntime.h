#pragma once
// A runtime for a test or a benchmark, which has no use for one that could not start: the
// reason is printed and the program stops.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/runtime/Runtime.h"

namespace TestSupport
{

inline std::unique_ptr<engine::Runtime> NewRuntime(const engine::RunOptions& options,
                                                   std::unique_ptr<engine::AudioBackend> audio = nullptr)
{
    auto runtime = engine::Runtime::Create(options, std::move(audio));
    if (!runtime)
    {
        std::fprintf(stderr, "the runtime cannot start: %s\n", runtime.Error().c_str());
        std::abort();
    }
    return std::move(*runtime);
}

} // namespace TestSupport
