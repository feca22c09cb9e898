#pragma once
// The game's small toolbox: safe raising of callbacks, the debug channel, parenting, time and
// text formatting and a few geometry and list helpers. Everything here is static.
//
// MyTools::Notify is the one place where the shell and the services raise their callbacks: a
// subscriber that throws is logged ("action通知异常-->" and the error's text) and skipped, so one
// failing subscriber never stops the others, the timer tick or the caller.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "infra/enumerations/GlobalEnum.h"
#include "infra/tools/Action.h"
#include "infra/tools/Delegate.h"

namespace engine
{
class Animator;
class TextLabel;
} // namespace engine

class MyTools
{
public:
    // ---- callbacks ---------------------------------------------------------------------------

    // Calls every subscriber, in subscription order, with the given arguments (none, one, two or
    // three). A none callback does nothing. Subscribers added by a subscriber are first called
    // on the next call; subscribers removed by one are not called later in this call.
    template <class... Args>
    requires(sizeof...(Args) <= 3) static void Notify(const Action<Args...>& action,
                                                      std::type_identity_t<Args>... args)
    {
        if (!action) return;
        action.ForEachSubscriber([&](const typename Action<Args...>::Subscriber& subscriber)
                                 { Guarded(subscriber, args...); });
    }

    // The same for a single callback.
    template <class... Args>
    requires(sizeof...(Args) <= 3) static void Notify(const Delegate<void(Args...)>& action,
                                                      std::type_identity_t<Args>... args)
    {
        if (!action) return;
        Guarded(action, args...);
    }

    // The same for an engine event: every subscriber under its own guard. The event's own rules
    // hold for subscribers added or removed meanwhile.
    template <class... Args>
    requires(sizeof...(Args) <= 3) static void Notify(engine::Event<Args...>& action,
                                                      std::type_identity_t<Args>... args)
    {
        action.ForEachSubscriber([&](const typename engine::Event<Args...>::Handler& handler)
                                 { Guarded(handler, args...); });
    }

    // The same for a plain function object.
    template <class... Args>
    requires(sizeof...(Args) <= 3) static void Notify(const std::function<void(Args...)>& action,
                                                      std::type_identity_t<Args>... args)
    {
        if (!action) return;
        Guarded(action, args...);
    }

    // ---- debug channel -----------------------------------------------------------------------

    // The game's debug messages; they are discarded (the engine's log is for what players and
    // maintainers need to see).
    static void Log(GlobalEnum::DebugColor dc, std::string_view str);

    // ---- scene objects -----------------------------------------------------------------------

    // Makes `parent` the parent of `self` and resets its local position, rotation and scale;
    // with `isFirstChildTrans` it becomes the first of its siblings.
    static void SetParent(engine::Transform* self, engine::Transform* parent, bool isFirstChildTrans);
    // The same, keeping the local scale.
    static void SetParentKeepScale(engine::Transform* self, engine::Transform* parent);

    // The object's T component, added when it has none.
    template <class T> static T* GetComponent(engine::GameObject* gameObject)
    {
        if (gameObject == nullptr) return nullptr;
        if (T* existing = gameObject->GetComponent<T>()) return existing;
        return &gameObject->AddComponent<T>();
    }

    // Destroys the object's T component, if it has one.
    template <class T> static void DeleteComponent(engine::GameObject* gameObject)
    {
        if (gameObject == nullptr) return;
        if (T* component = gameObject->GetComponent<T>()) gameObject->GetScene().Destroy(component);
    }

    // A new empty root object at the origin with no rotation, in the running engine's scene.
    static engine::Transform* NewTransform(std::string name);

    // One world coordinate of an object.
    static void positionX(engine::Transform* entity, float value);
    static void positionY(engine::Transform* entity, float value);
    static void positionZ(engine::Transform* entity, float value);

    // The angle of the direction from one object to the other (see the vector form below).
    static float GetAngle(const engine::Transform* startTrans, const engine::Transform* targetTrans);

    // Plays the named state from its start and stops the animator there.
    static void ResetAni(engine::Animator* ani, std::string_view name);

    // Reveals `content` on the label over `duration` seconds, character by character;
    // `updateCallBack` receives the shown text whenever it changes and `finish` runs at the end.
    // The label's text shows rich-text tags as they are; the engine's text tween has no
    // scrambling, so the scramble arguments change nothing.
    static engine::Tween DOText(engine::TextLabel* target, std::string content, float duration,
                                Delegate<void()> finish, Delegate<void(std::string)> updateCallBack,
                                bool richTextEnabled = true, int scrambleMode = 0,
                                std::string_view scrambleChars = {});

    // ---- time and text -----------------------------------------------------------------------

    // Seconds as "HH:MM:SS", every part at least two digits (hours of 100 and more in full).
    static std::string GetTimeHour(float time);
    // Seconds as "MM : SS" (minutes of 100 and more in full).
    static std::string GetTime(float time);
    // Whole minutes of the seconds, at least two digits.
    static std::string GetTimeMinute(float time);

    // The text of `des` before its first "{", then `changeContent`, then the text between the
    // first and the second "}" (to the end when there is no second one). `des` without "{"
    // comes back unchanged.
    static std::string HandleDescribeText(std::string_view des, std::string_view changeContent);

    // The path without its double quotes. An empty path is logged as an error and gives "".
    static std::string FormatPath(std::string_view path);
    static std::string FormatPath(std::int32_t path);

    // The part of a path from "Assets" on, with "\" turned into "/" (the whole path, with its
    // separators turned, when it has no "Assets").
    static std::string AbsoluteToRelativePath(std::string_view absolute);
    // A relative directory path made absolute against the working directory.
    static std::string RelativeToAbsolutePath(std::string_view relative);

    // The characters of `content` laid out for vertical text: columns of `columnMaxCount`
    // characters, the first column on the right, read top to bottom; rows joined by "\r\n",
    // the gaps of the last column filled with an invisible "。". Characters are UTF-8 code points.
    static std::string GetCrowText(std::string_view content, int columnMaxCount);
    static constexpr std::string_view CrowTextGap = "<color=#FFFFFF00>。</color>";

    // ---- dates (local time) ------------------------------------------------------------------

    // The local date-time of the Unix epoch plus `timeStamp` seconds (fractions dropped).
    static std::tm GetDateTime(double timeStamp);
    // Seconds from the Unix epoch to the local date-time `time`, as int32 (clamped).
    static std::int32_t ConvertDateTimeInt(const std::tm& time);
    // Seconds from the Unix time stamp to the following local midnight.
    static std::int64_t GetMorrrowLerpTimes(std::int64_t timeStamp);
    static std::tm UnixToDataTime(std::int64_t unixSeconds);
    static std::int64_t DataTimeToUnix(const std::tm& dt);

    // ---- random numbers ----------------------------------------------------------------------

    // 0, 0.01, ..., 1: a random integer from 0 to 100 inclusive, divided by 100.
    static float GetRandomPercent();
    // An int in [min, max); min when the range is empty.
    static int RandomInt(int min, int max);
    // A float in [min, max].
    static float RandomFloat(float min, float max);
    // An int in [1, 20).
    static int RandomOffset();
    // When `Number` is below `maxNum`: `Number` distinct random integers from [minNum, maxNum)
    // (all of them, shuffled, when the range holds fewer). Otherwise `Number` elements in which
    // each position from `minNum` to `maxNum` - 1 holds its own index and the others 0.
    static std::vector<int> GetRandomNoRepeatArray(int minNum, int maxNum, int Number);

    // ---- geometry (x and y only) -------------------------------------------------------------

    // The z component of (p1 - p2) x (p1 - p).
    static float GetCross(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p);
    // Whether the point lies in the axis-aligned rectangle of that size centred on `centerPos`;
    // the border counts as inside.
    static bool InRect(engine::Vector3 centerPos, float height, float width, engine::Vector3 targetPoint);
    // Degrees counter-clockwise from the up axis of the direction from `from` to `to`, in
    // (0, 360]: up 360, left 90, down 180, right 270.
    static float GetAngle(engine::Vector3 from, engine::Vector3 to);

    // ---- lists -------------------------------------------------------------------------------

    // Whether `key` is among the first `endIndex` + 1 elements; false when `endIndex` is
    // negative or past the end.
    template <class T> static bool IsContains(const std::vector<T>& array, const T& key, int endIndex)
    {
        if (endIndex < 0 || static_cast<std::size_t>(endIndex) >= array.size()) return false;
        auto end = array.begin() + endIndex + 1;
        return std::find(array.begin(), end, key) != end;
    }

    // Same count, and every element of each list is contained in the other.
    template <class T> static bool EqualList(const std::vector<T>& l1, const std::vector<T>& l2)
    {
        if (l1.size() != l2.size()) return false;
        auto within = [](const std::vector<T>& a, const std::vector<T>& b)
        {
            return std::all_of(a.begin(), a.end(),
                               [&b](const T& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
        };
        return within(l1, l2) && within(l2, l1);
    }

    template <class T> static bool ListIsNullOrEmpty(const std::vector<T>* list)
    {
        return list == nullptr || list->empty();
    }
    template <class T> static bool ListIsNullOrEmpty(const std::optional<std::vector<T>>& list)
    {
        return !list || list->empty();
    }

private:
    template <class Callable, class... Given> static void Guarded(const Callable& subscriber, Given&... args)
    {
        try
        {
            subscriber(args...);
        }
        catch (const std::exception& e)
        {
            ReportFailure(e.what());
        }
        catch (...)
        {
            ReportFailure("unknown error");
        }
    }
    static void ReportFailure(std::string_view what);
};
