// Local date values under time zones whose offsets are not whole hours, and
// one with summer time.
#include "platform/dates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/support/test_support.h"

namespace pixalto {
namespace {

// Sets TZ for the life of the object and gives the process its own back.
class TimeZone {
public:
    explicit TimeZone(const char* name) : tz_("TZ", name) { ::tzset(); }

private:
    // Members end in reverse order: TZ is given back first, then read again.
    struct ReadAgainAtEnd {
        ~ReadAgainAtEnd() { ::tzset(); }
    } readAgain_;
    test::ScopedEnv tz_;
};

// 2009-02-13 23:31:30 and 2009-07-01 23:31:30, read as UTC.
constexpr int64_t kWinter = 1234567890;
constexpr int64_t kSummer = 1246491090;

TEST(LocalDates, HalfHourOffsetsAndSummerTimeBothWays) {
    const struct {
        const char* zone;
        int64_t date;
        int offsetSeconds;  // local clock minus UTC on that date
    } cases[] = {
        {"Asia/Kolkata", kWinter, 5 * 3600 + 1800},        {"Asia/Kolkata", kSummer, 5 * 3600 + 1800},
        {"America/St_Johns", kWinter, -(3 * 3600 + 1800)}, {"America/St_Johns", kSummer, -(2 * 3600 + 1800)},
        {"Asia/Kathmandu", kWinter, 5 * 3600 + 2700},      {"UTC", kWinter, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.date));
        const TimeZone zone(c.zone);
        const std::time_t system = static_cast<std::time_t>(c.date - c.offsetSeconds);
        EXPECT_EQ(systemTimeFromLocalDateValue(c.date), system);
        EXPECT_EQ(localDateValueFromSystem(system), c.date);
    }
}

TEST(LocalDates, ThePresentMomentIsAheadOfUtcByTheZonesOffset) {
    const struct {
        const char* zone;
        int offsets[2];  // standard time, summer time
    } cases[] = {{"Asia/Kolkata", {19800, 19800}}, {"America/St_Johns", {-12600, -9000}}, {"UTC", {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const TimeZone zone(c.zone);
        const std::time_t before = std::time(nullptr);
        const int64_t local = localDateValueNow();
        const std::time_t after = std::time(nullptr);
        bool matched = false;
        for (int offset : c.offsets) matched = matched || (local - offset >= before && local - offset <= after);
        EXPECT_TRUE(matched) << local << " between " << before << " and " << after;
    }
}

}  // namespace
}  // namespace pixalto
