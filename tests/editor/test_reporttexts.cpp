// Vorlet — tests of the rules both editors follow in what they write for
// the user: the error report's full stop and Time/Date at midnight.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "editor/errorreport.h"
#include "editor/timedate.h"

using namespace vorlet::editor;

namespace {

TEST(ErrorReport, AFullStopIsAppendedOnlyWhenMissing)
{
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"Cannot open file C:\\vorlet.exe", "Cannot open file C:\\vorlet.exe."},
        {"Blowfish: Not initialized", "Blowfish: Not initialized."},
        {"Disk full.", "Disk full."},
        {"Not at the end. Here", "Not at the end. Here."},
        {"Cannot open file a.stx ", "Cannot open file a.stx ."},
        {"", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorReportText<char>(c.text), c.shown);
    // The Windows editor's UTF-16 text.
    EXPECT_EQ(errorReportText<wchar_t>(L"Read beyond end of file"), L"Read beyond end of file.");
    EXPECT_EQ(errorReportText<wchar_t>(L"Done."), L"Done.");
}

TEST(TimeDate, TheDateAloneAtExactlyMidnight)
{
    struct Case {
        int hour, minute, second;
        bool writesTime;
    };
    const Case cases[] = {
        {0, 0, 0, false}, {0, 0, 1, true}, {0, 1, 0, true}, {1, 0, 0, true}, {12, 0, 0, true}, {23, 59, 59, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeDateWritesTime(c.hour, c.minute, c.second), c.writesTime)
            << c.hour << ":" << c.minute << ":" << c.second;
}

} // namespace
