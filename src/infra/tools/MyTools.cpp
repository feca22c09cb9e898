/*
 * Implements the helpers that are not templates: text and time formatting, local date conversion,
 * random draws, flat geometry, transform placement and a typing effect for labels. Time values are
 * cleaned first, by WholeSeconds for durations and by ClampToTime for time stamps, so the integer
 * conversions stay in range. Random draws share one generator per thread, the only state kept
 * here. The scene helpers do nothing or return an empty result when given a null object.
 * ReportFailure is where the guarded callback calls of the header end up when a subscriber throws.
 */
#include "infra/tools/MyTools.h"

#include "base/Utf8.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
#include <random>
#include <system_error>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenManager.h"

namespace
{

std::mt19937& Random()
{
    // Seeded once per thread on first use; since threads never share a generator, no lock is
    // needed.
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Whole seconds of a time in seconds; negative, NaN and absurd values count as 0 or are capped
// so the text stays short.
std::int64_t WholeSeconds(float time)
{
    // Negated on purpose: comparisons with NaN are false, so NaN takes this branch too, which a
    // plain time <= 0 would miss.
    if (!(time > 0.0f)) return 0;
    constexpr double cap = 1e15;
    // The cap is applied before the cast, because converting a double outside the int64 range is
    // undefined.
    return static_cast<std::int64_t>(std::floor(std::min(static_cast<double>(time), cap)));
}

// Pads but never cuts: 7 gives "07" and 125 stays "125".
std::string TwoDigits(std::int64_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

std::tm LocalTime(std::time_t seconds)
{
    std::tm result{};
#if defined(_WIN32)
    // The two platform calls take their arguments in opposite order. Both fill the caller's own
    // struct, unlike std::localtime with its shared buffer.
    localtime_s(&result, &seconds);
#else
    localtime_r(&seconds, &result);
#endif
    return result;
}

std::time_t ClampToTime(double seconds)
{
    constexpr double lo = -1e14; // far beyond any calendar the C library handles
    constexpr double hi = 1e14;
    // NaN has to go first: std::clamp would pass it through, and casting it to an integer is
    // undefined.
    if (std::isnan(seconds)) return 0;
    return static_cast<std::time_t>(std::clamp(seconds, lo, hi));
}

} // namespace

void MyTools::ReportFailure(std::string_view what)
{
    engine::Log::Error(std::string("action通知异常-->").append(what));
}

void MyTools::Log(GlobalEnum::DebugColor /*dc*/, std::string_view /*str*/) {}

std::string MyTools::GetTimeHour(float time)
{
    std::int64_t total = WholeSeconds(time);
    // 3725.9 becomes 3725 whole seconds: 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05".
    return TwoDigits(total / 3600) + ":" + TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60);
}

std::string MyTools::GetTime(float time)
{
    std::int64_t total = WholeSeconds(time);
    return TwoDigits(total / 60) + " : " + TwoDigits(total % 60);
}

std::string MyTools::GetTimeMinute(float time)
{
    return TwoDigits(WholeSeconds(time) / 60);
}

// "Deal {0} damage" with "5" gives "Deal 5 damage". When no closing brace exists, the result ends
// right after the inserted text.
std::string MyTools::HandleDescribeText(std::string_view des, std::string_view changeContent)
{
    std::size_t open = des.find('{');
    if (open == std::string_view::npos) return std::string(des);
    std::string result(des.substr(0, open));
    result.append(changeContent);
    std::size_t close = des.find('}');
    if (close != std::string_view::npos)
    {
        std::size_t next = des.find('}', close + 1);
        result.append(des.substr(close + 1,
                                 next == std::string_view::npos ? std::string_view::npos : next - close - 1));
    }
    return result;
}

std::string MyTools::FormatPath(std::string_view path)
{
    if (path.empty())
    {
        engine::Log::Error(std::string("path format 异常！").append(path));
        return {};
    }
    std::string result;
    result.reserve(path.size());
    for (char c : path)
    {
        if (c != '"') result.push_back(c);
    }
    return result;
}

std::string MyTools::FormatPath(std::int32_t path)
{
    // The decimal text of a number is never empty, so the error branch of the other overload is
    // not reached from here.
    return FormatPath(std::to_string(path));
}

std::string MyTools::AbsoluteToRelativePath(std::string_view absolute)
{
    std::size_t at = absolute.find("Assets");
    std::string result(absolute.substr(at == std::string_view::npos ? 0 : at));
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string MyTools::RelativeToAbsolutePath(std::string_view relative)
{
    std::error_code error;
    // This overload reports failure through the error code instead of throwing filesystem_error;
    // the input then comes back unchanged. The normalising step resolves "." and ".." purely as
    // text.
    auto full = std::filesystem::absolute(std::filesystem::path(relative), error);
    if (error) return std::string(relative);
    return full.lexically_normal().string();
}

std::string MyTools::GetCrowText(std::string_view content, int columnMaxCount)
{
    if (columnMaxCount <= 0 || content.empty()) return std::string(content);
    const auto points = Base::Utf8::Split(content);
    const std::size_t rows = static_cast<std::size_t>(columnMaxCount);
    // Rounds up so that a partly filled column still counts: 7 characters at 3 per column give (7
    // + 2) / 3 = 3 columns.
    const std::size_t columns = (points.size() + rows - 1) / rows;
    std::string result;
    for (std::size_t row = 0; row < rows; ++row)
    {
        if (row > 0) result.append("\r\n");
        // Counts down because the first column stands on the right. The test precedes the
        // decrement, so the unsigned counter stops cleanly after 0. With 7 characters in columns
        // of 3, row 0 takes indexes 6, 3, 0 and row 1 takes 7 (a gap), 4, 1.
        for (std::size_t column = columns; column-- > 0;)
        {
            std::size_t index = column * rows + row;
            result.append(index < points.size() ? points[index] : CrowTextGap);
        }
    }
    return result;
}

std::tm MyTools::GetDateTime(double timeStamp)
{
    // Floors first because the cast truncates toward zero: -0.5 must become -1, not 0.
    return LocalTime(ClampToTime(std::floor(timeStamp)));
}

std::int32_t MyTools::ConvertDateTimeInt(const std::tm& time)
{
    std::int64_t seconds = DataTimeToUnix(time);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t MyTools::GetMorrrowLerpTimes(std::int64_t timeStamp)
{
    std::time_t now = ClampToTime(static_cast<double>(timeStamp));
    std::tm midnight = LocalTime(now);
    // The day may run past the end of the month; mktime carries it into the next one, so 31 + 1
    // becomes the 1st.
    midnight.tm_mday += 1;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at that midnight, so days of 23 or 25
    // hours are measured correctly. A time stamp exactly at midnight yields the whole day ahead,
    // not 0.
    midnight.tm_isdst = -1;
    return DataTimeToUnix(midnight) - static_cast<std::int64_t>(now);
}

std::tm MyTools::UnixToDataTime(std::int64_t unixSeconds)
{
    return LocalTime(ClampToTime(static_cast<double>(unixSeconds)));
}

std::int64_t MyTools::DataTimeToUnix(const std::tm& dt)
{
    // mktime normalises its argument in place, so it works on a copy and the caller's value stays
    // untouched.
    std::tm copy = dt;
    return static_cast<std::int64_t>(std::mktime(&copy));
}

float MyTools::GetRandomPercent()
{
    // The upper bound of RandomInt is exclusive, hence 101 to make 100, and so 1.0, reachable.
    return static_cast<float>(RandomInt(0, 101)) / 100.0f;
}

int MyTools::RandomInt(int min, int max)
{
    // The distribution requires an ordered range. Past this check max is above min, so max - 1
    // cannot overflow either.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Random());
}

float MyTools::RandomFloat(float min, float max)
{
    if (!(max > min)) return min;
    // uniform_real_distribution is half-open; the closed range differs by one float at most.
    return std::min(max, std::uniform_real_distribution<float>(min, max)(Random()));
}

int MyTools::RandomOffset()
{
    return RandomInt(1, 20);
}

std::vector<int> MyTools::GetRandomNoRepeatArray(int minNum, int maxNum, int Number)
{
    if (Number <= 0) return {};
    // The test is against maxNum, not the size of the range: (5, 8, 6) still shuffles, giving 5, 6
    // and 7 in random order, while (5, 8, 10) takes the index-filling path below.
    if (Number < maxNum)
    {
        std::vector<int> pool;
        if (maxNum > minNum)
        {
            // Widened before subtracting, as a negative minNum could overflow int.
            pool.resize(static_cast<std::size_t>(static_cast<std::int64_t>(maxNum) - minNum));
            std::iota(pool.begin(), pool.end(), minNum);
        }
        // A partial shuffle: the first Number places are distinct draws from the range.
        std::size_t count = std::min(pool.size(), static_cast<std::size_t>(Number));
        for (std::size_t i = 0; i < count; ++i)
        {
            // Draws only from place i onward, so values already placed cannot be picked again. An
            // empty pool makes count 0, so size() - 1 never wraps.
            std::uniform_int_distribution<std::size_t> pick(i, pool.size() - 1);
            std::swap(pool[i], pool[pick(Random())]);
        }
        pool.resize(count);
        return pool;
    }
    std::vector<int> result(static_cast<std::size_t>(Number), 0);
    // Starts at 0 or above because i is also the index. (5, 8, 10) gives ten elements with 5, 6
    // and 7 at their own positions and 0 elsewhere.
    for (int i = std::max(minNum, 0); i < maxNum && i < Number; ++i)
        result[static_cast<std::size_t>(i)] = i;
    return result;
}

float MyTools::GetCross(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p)
{
    // The sign tells on which side of the line through p1 and p2 the point lies; 0 means on the
    // line.
    return (p1.x - p2.x) * (p1.y - p.y) - (p1.y - p2.y) * (p1.x - p.x);
}

bool MyTools::InRect(engine::Vector3 centerPos, float height, float width, engine::Vector3 targetPoint)
{
    // The corners run round the rectangle, so opposite edges point in opposite directions and an
    // inner point gets the same sign from both. For width 4 and height 2 around the origin, (1, 0)
    // gives 6 * 2 against the left and right edges, while (3, 0) gives 10 * -2 and is outside.
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    const engine::Vector3 p1{centerPos.x - halfWidth, centerPos.y + halfHeight, 0.0f}; // top left
    const engine::Vector3 p2{centerPos.x - halfWidth, centerPos.y - halfHeight, 0.0f}; // bottom left
    const engine::Vector3 p3{centerPos.x + halfWidth, centerPos.y - halfHeight, 0.0f}; // bottom right
    const engine::Vector3 p4{centerPos.x + halfWidth, centerPos.y + halfHeight, 0.0f}; // top right
    // Inside (or on the border) when the point is on the same side of both opposite edge pairs.
    return GetCross(p1, p2, targetPoint) * GetCross(p3, p4, targetPoint) >= 0.0f &&
           GetCross(p2, p3, targetPoint) * GetCross(p4, p1, targetPoint) >= 0.0f;
}

float MyTools::GetAngle(engine::Vector3 from, engine::Vector3 to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Swapping the usual atan2 arguments measures from the up axis, and negating dx makes left
    // positive. Straight right gives -90, which the next step turns into 270; straight up gives 0
    // and becomes 360.
    float degrees = std::atan2(-dx, dy) * engine::Rad2Deg;
    if (degrees <= 0.0f) degrees += 360.0f;
    return degrees;
}

void MyTools::SetParent(engine::Transform* self, engine::Transform* parent, bool isFirstChildTrans)
{
    if (self == nullptr) return;
    SetParentKeepScale(self, parent);
    // Must follow the call above, which leaves the scale alone.
    self->SetLocalScale(engine::Vectors::One);
    if (isFirstChildTrans) self->SetAsFirstSibling();
}

void MyTools::SetParentKeepScale(engine::Transform* self, engine::Transform* parent)
{
    if (self == nullptr) return;
    self->SetParent(parent, /*worldPositionStays=*/false);
    self->SetLocalPosition(engine::Vectors::Zero);
    self->SetLocalRotation(engine::IdentityRotation());
}

engine::Transform* MyTools::NewTransform(std::string name)
{
    engine::Engine* current = engine::Engine::TryCurrent();
    // Without a running engine there is no scene to create in, so callers must be ready for null.
    if (current == nullptr) return nullptr;
    engine::GameObject& object = current->GetScene().CreateGameObject(std::move(name));
    object.GetTransform().SetPosition(engine::Vectors::Zero);
    object.GetTransform().SetRotation(engine::IdentityRotation());
    return &object.GetTransform();
}

void MyTools::positionX(engine::Transform* entity, float value)
{
    if (entity == nullptr) return;
    engine::Vector3 p = entity->Position();
    entity->SetPosition({value, p.y, p.z});
}

void MyTools::positionY(engine::Transform* entity, float value)
{
    if (entity == nullptr) return;
    engine::Vector3 p = entity->Position();
    entity->SetPosition({p.x, value, p.z});
}

void MyTools::positionZ(engine::Transform* entity, float value)
{
    if (entity == nullptr) return;
    engine::Vector3 p = entity->Position();
    entity->SetPosition({p.x, p.y, value});
}

float MyTools::GetAngle(const engine::Transform* startTrans, const engine::Transform* targetTrans)
{
    // A missing transform gives 360, the same value as straight up or two coinciding points.
    if (startTrans == nullptr || targetTrans == nullptr) return 360.0f;
    return GetAngle(startTrans->Position(), targetTrans->Position());
}

void MyTools::ResetAni(engine::Animator* ani, std::string_view name)
{
    if (ani == nullptr) return;
    ani->Play(name);
    ani->SetEnabled(false);
}

engine::Tween MyTools::DOText(engine::TextLabel* target, std::string content, float duration,
                              Delegate<void()> finish, Delegate<void(std::string)> updateCallBack,
                              bool /*richTextEnabled*/, int /*scrambleMode*/,
                              std::string_view /*scrambleChars*/)
{
    if (target == nullptr) return {};
    // The tween's callback may run after the label is gone, so it holds a handle and looks the
    // label up on each update instead of keeping the raw pointer.
    engine::Handle<engine::TextLabel> label(target);
    engine::Tween tween =
        target->Tweens().Text(&target->GetGameObject(), target->Text, std::move(content), duration,
                              [label, update = std::move(updateCallBack)](const std::string& shown)
                              {
                                  if (engine::TextLabel* l = label.Get()) l->Text = shown;
                                  // Runs even when the label no longer exists. Going through
                                  // Notify means a throwing subscriber is logged and does not
                                  // break into the tween.
                                  Notify(update, shown);
                              });
    if (finish) tween.SetOnComplete([done = std::move(finish)] { Notify(done); });
    return tween;
}
