// Vorlet — the editor's dialogs described once for both editors, and their
// placement over measured sizes.
// SPDX-License-Identifier: MIT
#include "editor/forms.h"

#include <algorithm>
#include <stdexcept>

#include "editor/productinfo.h"

namespace vorlet::editor::forms {
namespace {

// The room a wrapped message, a field's row and a button keep below what
// grew above them in a password prompt; the field rows and the button keep
// their given distance to the row above.
constexpr int PROMPT_GAP = 4;
// The least room between two rows of the About box.
constexpr int ABOUT_GAP = 2;
// A separator's line, in pixels at any scale.
constexpr int SEPARATOR_LINE = 2;

Size atLeast(Size size, Size least)
{
    return {std::max(size.width, least.width), std::max(size.height, least.height)};
}

} // namespace

const Control& Form::control(std::string_view name) const
{
    for (const Row& row : rows)
        for (const Control& control : row.controls)
            if (control.name == name)
                return control;
    throw std::out_of_range("No control " + std::string(name));
}

const Rect& Placement::at(std::string_view name) const
{
    for (const auto& [controlName, rect] : controls)
        if (controlName == name)
            return rect;
    throw std::out_of_range("No control " + std::string(name));
}

Placement placeForm(const Form& form, const Measure& measure, const Scale& scale)
{
    const auto px = [&scale](int pixels) { return scale ? scale(pixels) : pixels; };
    const auto scaled = [&px](const Rect& r) { return Rect{px(r.x), px(r.y), px(r.width), px(r.height)}; };

    Placement placement;
    struct Follower {
        size_t index;
        Follow follow;
    };
    std::vector<Follower> followers;
    int right = 0;
    int bottom = 0;
    int lowestGiven = 0;
    const auto record = [&](const Control& control, const Rect& rect) {
        if (control.follow == Follow::None)
            right = std::max(right, rect.right());
        else
            followers.push_back({placement.controls.size(), control.follow});
        bottom = std::max(bottom, rect.bottom());
        lowestGiven = std::max(lowestGiven, control.given.bottom());
        placement.controls.emplace_back(control.name, rect);
    };

    // How far the rows have moved down from their given places so far, and
    // where the row above ends, given and placed.
    int shift = 0;
    std::optional<int> rowAboveBottom;
    int rowAboveGivenBottom = 0;
    for (const Row& row : form.rows) {
        // The row's extent is that of its controls other than pictures and
        // the labels that stand level with a field.
        int givenTop = 0;
        int givenBottom = 0;
        bool any = false;
        for (const Control& control : row.controls) {
            if (control.kind == Kind::Picture || control.kind == Kind::FieldLabel)
                continue;
            givenTop = any ? std::min(givenTop, control.given.y) : control.given.y;
            givenBottom = any ? std::max(givenBottom, control.given.bottom()) : control.given.bottom();
            any = true;
        }

        int top = px(givenTop) + shift;
        if (any && rowAboveBottom)
            top = std::max(top, *rowAboveBottom + px(std::min(row.leastGap, givenTop - rowAboveGivenBottom)));

        // The sizes the controls need, and the height the row takes for them.
        std::vector<Size> sizes;
        int height = 0;
        for (const Control& control : row.controls) {
            const Rect given = scaled(control.given);
            Size size{given.width, given.height};
            switch (control.kind) {
            case Kind::Picture:
            case Kind::Separator:
                break;
            case Kind::WrappedLabel:
            case Kind::Field:
                size.height = std::max(size.height, measure(control, given.width).height);
                break;
            case Kind::FieldLabel:
                size = measure(control, given.width);
                break;
            case Kind::Label:
            case Kind::Button:
            case Kind::CheckBox:
                size = atLeast(measure(control, given.width), size);
                break;
            }
            if (control.kind != Kind::Picture)
                height = std::max(height, size.height);
            sizes.push_back(size);
        }

        for (size_t i = 0; i < row.controls.size(); ++i) {
            const Control& control = row.controls[i];
            const Rect given = scaled(control.given);
            const Size size = sizes[i];
            Rect rect{given.x, top, size.width, height};
            switch (control.grow) {
            case Grow::Right:
                break;
            case Grow::Both:
                rect.x = given.x - (size.width - given.width) / 2;
                break;
            case Grow::Left:
                rect.x = std::min(given.x, given.right() - size.width);
                break;
            }
            if (control.kind == Kind::Picture) {
                rect = given;
            } else if (control.kind == Kind::FieldLabel) {
                rect.y = top + (height - size.height) / 2;
                rect.height = size.height;
            } else if (control.kind == Kind::Separator) {
                rect.height = SEPARATOR_LINE;
            }
            record(control, rect);
        }

        if (any) {
            shift = top - px(givenTop);
            rowAboveBottom = top + height;
            rowAboveGivenBottom = givenBottom;
        }
    }

    placement.client.width = std::max(px(form.client.width), right + px(form.rightMargin));
    placement.client.height = std::max(px(form.client.height), bottom + px(form.client.height - lowestGiven));

    // What follows the window's right edge, once that is known.
    const int widened = placement.client.width - px(form.client.width);
    for (const Follower& follower : followers) {
        Rect& rect = placement.controls[follower.index].second;
        if (follower.follow == Follow::Widen)
            rect.width += widened;
        else
            rect.x += widened;
    }
    return placement;
}

namespace {

// What the two password prompts share: caption, size, margin and the place
// of the note under their fields.
Form promptFrame()
{
    Form form;
    form.caption = "Enter Password";
    form.client = {387, 173};
    form.rightMargin = PROMPT_GAP;
    form.noteLeft = 137;
    form.noteGap = PROMPT_GAP;
    return form;
}

} // namespace

Form openPrompt()
{
    Form form = promptFrame();
    form.rows = {
        {{{"Label1",
           Kind::WrappedLabel,
           "This file is protected by a password! Please enter your password to open this file. If it is "
           "incorrect, you must open this file again. ",
           {4, 4, 359, 26}}},
         PROMPT_GAP},
        {{{"Label2", Kind::FieldLabel, "Password:", {81, 68, 52, 13}, Grow::Left},
          {"edPw", Kind::Field, "", {137, 64, 169, 21}}},
         PROMPT_GAP},
        {{{"Button1", Kind::Button, box::kOk, {156, 132, 75, 25}, Grow::Both}}, kKeepGivenGap},
    };
    return form;
}

Form savePrompt()
{
    Form form = promptFrame();
    form.screenPosition = Point{317, 268};
    form.rows = {
        {{{"Label1",
           Kind::WrappedLabel,
           "Please enter the password you wish to encrypt this file with. If you forget this password, you will "
           "lose access to this file! We suggest that you make the password a minimum of six characters long, "
           "although this is not enforced.",
           {4, 4, 360, 39}}},
         PROMPT_GAP},
        {{{"Label2", Kind::FieldLabel, "Password:", {81, 68, 52, 13}, Grow::Left},
          {"edPw", Kind::Field, "edPw", {137, 64, 169, 21}}},
         PROMPT_GAP},
        {{{"Label3", Kind::FieldLabel, "Again:", {81, 92, 52, 13}, Grow::Left},
          {"edPw2", Kind::Field, "", {137, 88, 169, 21}}},
         kKeepGivenGap},
        {{{"Button1", Kind::Button, box::kOk, {156, 132, 75, 25}, Grow::Both}}, kKeepGivenGap},
    };
    return form;
}

Form aboutBox()
{
    constexpr int TEXT_LEFT = 104;
    constexpr int CHECK_LEFT = 108;
    Form form;
    form.caption = std::string("About ") + product::kName;
    form.client = {338, 320};
    form.screenPosition = Point{196, 107};
    form.rightMargin = 6;
    const auto row = [](std::vector<Control> controls) { return Row{std::move(controls), ABOUT_GAP}; };
    const auto checkBox = [&row](const char* name, const char* text, int top) {
        return row({{name, Kind::CheckBox, text, {CHECK_LEFT, top, 141, 17}}});
    };
    form.rows = {
        row({{"logo", Kind::Picture, "", {16, 12, 62, 64}}}),
        row({{"Label1", Kind::Label, product::makerAndProduct(), {TEXT_LEFT, 12, 167, 13}}}),
        row({{"Label2", Kind::Label, product::kVersion, {TEXT_LEFT, 28, 106, 13}}}),
        row({{"Label3", Kind::WrappedLabel, product::rightsNotice(), {TEXT_LEFT, 44, 196, 26}}}),
        row({{"Label4", Kind::WrappedLabel, "", {TEXT_LEFT, 92, 196, 26}}}),
        row({{"Bevel1", Kind::Separator, "", {TEXT_LEFT, 128, 217, 9}}}),
        row({{"Label5", Kind::Label, "This application includes:", {TEXT_LEFT, 140, 119, 13}}}),
        checkBox("cbi1", "Blowfish", 160),
        checkBox("cbi2", "Cast-128 ", 180),
        checkBox("cbi3", "Twofish", 200),
        checkBox("cbi4", "Cast-256", 220),
        // OK keeps its place; Integrity Check grows to the left, away from it.
        row({{"btI", Kind::Button, "Integrity Check", {152, 244, 95, 25}, Grow::Left},
             {"btOK", Kind::Button, box::kOk, {252, 244, 75, 25}}}),
        row({{"Label6", Kind::WrappedLabel, product::basedOnNote(), {8, 280, 324, 39}}}),
    };
    return form;
}

Form goToLine(int lineCount)
{
    Form form;
    form.caption = "Go To Line";
    form.client = {240, 90};
    form.rightMargin = 8;
    // The label may widen the window; the field widens with it and the
    // buttons keep to the right edge.
    form.rows = {
        {{{"lblLine", Kind::Label, "&Line number (1 to " + std::to_string(lineCount) + "):", {8, 8, 224, 13}}},
         kKeepGivenGap},
        {{{"edLine", Kind::Field, "", {8, 24, 224, 21}, Grow::Right, Follow::Widen}}, kKeepGivenGap},
        {{{"btnOK", Kind::Button, box::kOk, {76, 57, 75, 25}, Grow::Left, Follow::Move},
          {"btnCancel", Kind::Button, box::kCancel, {157, 57, 75, 25}, Grow::Left, Follow::Move}},
         kKeepGivenGap},
    };
    return form;
}

std::string integrityMessage(const std::string& value)
{
    return "Integrity Check Value: " + value + "\r\nYou may check this value at " + product::kWebAddress;
}

} // namespace vorlet::editor::forms
