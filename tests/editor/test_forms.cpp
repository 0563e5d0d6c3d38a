// Vorlet — tests of the dialogs' placement over measured sizes: what grows,
// which way, and what moves for it.
// SPDX-License-Identifier: MIT
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "editor/forms.h"

using namespace vorlet::editor::forms;

namespace {

// A small window: a wrapped message, a labelled field, a separator, a row
// of two buttons (one centred, one growing left) and a field that follows
// the window's right edge. At 96 DPI, client 200 x 120, margins 4 and 10.
Form sample()
{
    Form form;
    form.client = {200, 120};
    form.rightMargin = 4;
    form.rows = {
        {{{"message", Kind::WrappedLabel, "m", {4, 4, 150, 20}}}, 4},
        {{{"label", Kind::FieldLabel, "l", {40, 34, 40, 13}, Grow::Left},
          {"field", Kind::Field, "f", {84, 30, 100, 21}}},
         4},
        {{{"line", Kind::Separator, "", {4, 60, 180, 9}}}, kKeepGivenGap},
        {{{"left", Kind::Button, "a", {20, 80, 60, 25}, Grow::Left},
          {"centre", Kind::Button, "b", {100, 80, 60, 25}, Grow::Both}},
         kKeepGivenGap},
        {{{"wide", Kind::Label, "w", {4, 106, 100, 4}}}, 1},
        {{{"tail", Kind::Field, "t", {4, 112, 150, 4}, Grow::Right, Follow::Move}}, 1},
    };
    return form;
}

// Every control needs what the table says, else nothing (it fits its place).
Measure measuring(std::map<std::string, Size> needs)
{
    return [needs = std::move(needs)](const Control& control, int) {
        const auto found = needs.find(control.name);
        return found == needs.end() ? Size{} : found->second;
    };
}

struct Case {
    const char* what;
    std::map<std::string, Size> needs;
    std::map<std::string, Rect> expected;
    Size client;
};

} // namespace

TEST(FormPlacement, GrowsAndMovesWhatItMust)
{
    const Case cases[] = {
        {"everything fits: the given places",
         {{"label", {30, 13}}},
         {{"message", {4, 4, 150, 20}},
          {"label", {40, 34, 30, 13}},
          {"field", {84, 30, 100, 21}},
          {"line", {4, 60, 180, 2}},
          {"left", {20, 80, 60, 25}},
          {"centre", {100, 80, 60, 25}},
          {"tail", {4, 112, 150, 4}}},
         {200, 120}},
        // The message takes 20 more pixels: the field row keeps the least
        // gap below it, and every row further down moves by as much.
        {"a wrapped label grows down and pushes the rows below",
         {{"message", {0, 40}}, {"label", {30, 13}}},
         {{"message", {4, 4, 150, 40}},
          {"label", {40, 52, 30, 13}},
          {"field", {84, 48, 100, 21}},
          {"line", {4, 78, 180, 2}},
          {"left", {20, 98, 60, 25}},
          {"wide", {4, 124, 100, 4}},
          {"tail", {4, 130, 150, 4}}},
         {200, 138}},
        // A label wider than its place grows left, and the label beside a
        // field sits level with the middle of the taller field, which
        // scrolls its text and so never widens.
        {"a field grows down only; its label grows left, centred on it",
         {{"label", {60, 13}}, {"field", {300, 27}}},
         {{"label", {20, 37, 60, 13}}, {"field", {84, 30, 100, 27}}, {"line", {4, 66, 180, 2}}},
         {200, 126}},
        // Buttons share the row's height; one grows left from its right edge,
        // the other on both sides.
        {"buttons grow left and both ways",
         {{"left", {70, 25}}, {"centre", {80, 29}}},
         {{"left", {10, 80, 70, 29}}, {"centre", {90, 80, 80, 29}}, {"wide", {4, 110, 100, 4}}},
         {200, 124}},
        // A label wider than the window widens it by the margin; what
        // follows the right edge moves by as much.
        {"the window widens for a control and the followers move",
         {{"wide", {250, 4}}},
         {{"wide", {4, 106, 250, 4}}, {"tail", {62, 112, 150, 4}}},
         {258, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Placement placement = placeForm(sample(), measuring(c.needs));
        for (const auto& [name, rect] : c.expected)
            EXPECT_EQ(placement.at(name), rect) << name;
        EXPECT_EQ(placement.client.width, c.client.width);
        EXPECT_EQ(placement.client.height, c.client.height);
    }
}

// Scaled to 144 DPI the given places grow by half; a separator stays a line
// of 2 pixels in a row of the scaled height.
TEST(FormPlacement, ScalesTheGivenPlaces)
{
    const Placement placement = placeForm(sample(), measuring({{"label", {45, 20}}}),
                                          [](int pixels) { return pixels * 3 / 2; });
    EXPECT_EQ(placement.at("field"), (Rect{126, 45, 150, 31}));
    EXPECT_EQ(placement.at("label"), (Rect{60, 50, 45, 20}));
    EXPECT_EQ(placement.at("line"), (Rect{6, 90, 270, 2}));
    EXPECT_EQ(placement.at("left"), (Rect{30, 120, 90, 37}));
    EXPECT_EQ(placement.client.width, 300);
    EXPECT_EQ(placement.client.height, 180);
}

// The editor's own forms: with texts that fit, each control keeps exactly
// its given place and the client area its given size, so the rows, gaps and
// margins of each description agree with one another.
TEST(FormPlacement, EditorFormsKeepTheirGivenPlacesWhenTheTextsFit)
{
    for (const Form& form : {openPrompt(), savePrompt(), aboutBox(), goToLine(12)}) {
        SCOPED_TRACE(form.caption);
        // A label beside a field measures as wide as its place.
        const Placement placement = placeForm(form, [](const Control& control, int) {
            return control.kind == Kind::FieldLabel ? Size{control.given.width, control.given.height} : Size{};
        });
        for (const Row& row : form.rows) {
            for (const Control& control : row.controls) {
                Rect expected = control.given;
                if (control.kind == Kind::Separator)
                    expected.height = 2;
                EXPECT_EQ(placement.at(control.name), expected) << control.name;
            }
        }
        EXPECT_EQ(placement.client.width, form.client.width);
        EXPECT_EQ(placement.client.height, form.client.height);
    }
    EXPECT_THROW(static_cast<void>(openPrompt().control("nothing")), std::out_of_range);
}
