// Vorlet — the editor's dialogs described once for both editors: their
// texts, the places of their controls at 96 DPI, how each control grows
// when its text needs more room, and the one routine that places them over
// the sizes a toolkit measures.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlet::editor::forms {

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

/** A rectangle by its top-left corner and its size. */
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

/** What a control is, which decides how its size follows its text. */
enum class Kind {
    /** One line of text: at least its given size, wider or taller when its text needs it. */
    Label,
    /** Text wrapped at its given width: taller when its text needs it. */
    WrappedLabel,
    /**
     * The label in front of an entry field: its text's own size, level with
     * the middle of its row; it grows to the left so as to keep its right end
     * where it was given.
     */
    FieldLabel,
    /** An entry field, which scrolls its text sideways: it grows only in height, when its text needs it. */
    Field,
    Button,
    CheckBox,
    /** A line 2 pixels high along the top of its row, which keeps its given height. */
    Separator,
    /** A picture: at its given place and size, beside the rows, which it never moves. */
    Picture,
};

/** Which way a control widens when its text needs more than its given width. */
enum class Grow {
    /** Its left edge stays. */
    Right,
    /** It stays centred on where it was. */
    Both,
    /** Its right edge stays. */
    Left,
};

/** How a control follows the window when the window grew wider for other controls. */
enum class Follow {
    None,
    /** It widens by as much as the window did. */
    Widen,
    /** It moves right by as much as the window widened. */
    Move,
};

struct Control {
    /** The control's name, the same in both editors. */
    std::string name;
    Kind kind = Kind::Label;
    /** Its text, as UTF-8. */
    std::string text;
    /** Its place at 96 DPI when its text fits. */
    Rect given;
    Grow grow = Grow::Right;
    Follow follow = Follow::None;
};

/**
 * Controls that stand side by side. A row keeps its given top unless the row
 * above grew into it; then it, and every row below, moves down. Its controls
 * share its height: the tallest that any of them needs.
 */
struct Row {
    std::vector<Control> controls;
    /**
     * The least room kept below the row above when that row grew: never more
     * than the given room between the two. kKeepGivenGap keeps the given room.
     */
    int leastGap = 0;
};

/** For Row::leastGap: the room between the rows stays what it was given. */
inline constexpr int kKeepGivenGap = 1 << 20;

/** A window: its caption, its client area at 96 DPI and its rows, from the top down. */
struct Form {
    std::string caption;
    Size client;
    /** Where its frame appears on the screen at 96 DPI; none for a window centred on the screen. */
    std::optional<Point> screenPosition;
    /** The room kept between the rightmost control and the window's right edge. */
    int rightMargin = 0;
    std::vector<Row> rows;
    /**
     * Where a prompt's Caps Lock note goes while it is shown: on a line of
     * its own, at this left edge and this gap below everything else.
     */
    int noteLeft = 0;
    int noteGap = 0;

    /** The control named name; throws std::out_of_range when there is none. */
    const Control& control(std::string_view name) const;
};

/** Where placeForm put each control, and the client area that holds them all. */
struct Placement {
    std::vector<std::pair<std::string, Rect>> controls;
    Size client;

    /** The rectangle of the control named name; throws std::out_of_range when there is none. */
    const Rect& at(std::string_view name) const;
};

/**
 * The natural size of a control's text in the toolkit's font, in the pixels
 * the placement is made in; for a wrapped label, the height its text takes at
 * the given width. Pictures and separators are not measured.
 */
using Measure = std::function<Size(const Control& control, int width)>;
/** Turns 96-DPI pixels into the pixels the placement is made in. */
using Scale = std::function<int(int pixels)>;

/**
 * Places the form's controls over their measured sizes. Every control that
 * needs no more room than it was given keeps its given place. One that needs
 * more grows its way; the rows below move down by as much as it pushes into
 * them, and the client area grows to hold everything with the margins it was
 * given at the right and at the bottom. With a scale, the given places are
 * scaled first (a separator stays 2 pixels high) and the result is in the
 * scaled pixels; without one, in 96-DPI pixels.
 */
Placement placeForm(const Form& form, const Measure& measure, const Scale& scale = {});

/** The open prompt, which asks once for the password of a file about to be opened. */
Form openPrompt();
/** The save prompt, which asks twice for the password a file is about to be encrypted with. */
Form savePrompt();
/** The About box; Label4 is empty. */
Form aboutBox();
/** Go To Line, for a document of lineCount lines. */
Form goToLine(int lineCount);

/** The save prompt's refusal of two different entries. */
inline constexpr char kPasswordsDiffer[] = "Passwords do not match!";

/** The About box's answer to Integrity Check: the value and where to check it. */
std::string integrityMessage(const std::string& value);

/** The captions and buttons of the message boxes. */
namespace box {
inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kConfirmCaption[] = "Confirm";
inline constexpr char kInformationCaption[] = "Information";
inline constexpr char kYes[] = "&Yes";
inline constexpr char kNo[] = "&No";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kOk[] = "OK";
} // namespace box

} // namespace vorlet::editor::forms
