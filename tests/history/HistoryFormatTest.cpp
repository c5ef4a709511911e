#include "history/HistoryFormat.h"

#include <gtest/gtest.h>

// The history writes volumes as the normal view does: tenths of a megabyte
// below a gigabyte, three significant digits from there on, rounded half up.
TEST(HistoryFormat, VolumeAsTheViewsWriteIt)
{
    const struct {
        std::optional<std::uint64_t> bytes;
        const char* text;
    } cases[] = {
        {std::nullopt, "—"},         {0, "0.0 MB"},
        {49'999, "0.0 MB"},          {50'000, "0.1 MB"},
        {999'949'999, "999.9 MB"},   {999'950'000, "1.00 GB"}, // never "1000.0 MB"
        {1'234'567'890, "1.23 GB"},  {45'600'000'000, "45.6 GB"},
        {123'400'000'000, "123 GB"}, {1'000'000'000'000, "1.00 TB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HistoryFormat::volume(c.bytes), QString::fromUtf8(c.text));
    }
}
