// Vorlet — the questions and messages the editor's logic shows, word for word.
// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "stx/securetextfile.h"

namespace vorlet::editor::messages {

/** Asked by New and Open while the text is not saved. */
/** The error report of a failure that carries no text of its own. */
inline constexpr char kUnknownError[] = "Unknown error";
inline constexpr char kCloseAndNewQuestion[] = "Are you sure you want to close this file and open a new file?";
/** Asked when the main window closes with text that would be lost. */
inline constexpr char kSaveOnCloseQuestion[] = "Do you want to save this file?";
/** Asked by a save of a Windows-1252 document holding a character that code page cannot store. */
inline constexpr char kSaveAsUtf8Question[] =
    "This document was read as Windows-1252 text, and that code page cannot store some of the characters "
    "it now holds. Do you want to save it as UTF-8?";

/** Asked by a save where the folder takes no new file, so the file could only be overwritten where it is. */
inline constexpr char kWriteInPlaceQuestion[] =
    "This folder does not allow a safe save. Write the file in place? If the save is interrupted, the file will be "
    "damaged.";

/** Asked when Save As chose an existing file other than the document's own. */
inline std::string replaceQuestion(const std::string& fileName)
{
    return fileName + " already exists. Do you want to replace it?";
}

/** Status note: a search forward passed the end and went on from the start. */
inline constexpr char kSearchWrappedToStart[] = "Passed the end of the document; continued from the beginning.";
/** Status note: a search backward passed the start and went on from the end. */
inline constexpr char kSearchWrappedToEnd[] = "Passed the beginning of the document; continued from the end.";
/** Status note: the text searched for is nowhere in the document. */
inline std::string cannotFind(const std::string& what)
{
    return "Cannot find \"" + what + "\"";
}
/** Status note after Replace All. */
inline std::string replacedAll(long long count)
{
    return count == 1 ? std::string("Replaced 1 occurrence.") : "Replaced " + std::to_string(count) + " occurrences.";
}

/**
 * Asked by Save As before it writes the document's own file under a password
 * other than the one the file had; No shows the save prompt again.
 */
inline constexpr char kPasswordChangedQuestion[] =
    "The password differs from the one this file had. Anyone who knows only the old password will no longer be "
    "able to open it. Save with the new password?";

/** Asked before the document's file is written when another program has changed it since. */
inline std::string changedOnDiskQuestion(const std::string& fileName)
{
    return fileName + " was changed by another program since it was opened. Replace it with this text?";
}

/** Why the editor holds up the end of the desktop session, where the desktop shows a reason. */
inline constexpr char kSessionEndRefused[] = "The document has changes that are not saved.";

/** Shown in a password prompt while Caps Lock is on. */
inline constexpr char kCapsLockNote[] = "Caps Lock is on.";

/** Said when Go To is given a line past the document's last; the dialog stays for correcting. */
inline constexpr char kLineBeyondEnd[] = "The line number is beyond the total number of lines.";

/** The status bar's note of where the caret is: line and column, both from 1. */
inline std::string caretPosition(long long line, long long column)
{
    return "Ln " + std::to_string(line) + ", Col " + std::to_string(column);
}

/** A size for people: "512 bytes", "1.5 KiB", "64.0 MiB", "4.0 GiB". */
inline std::string readableSize(uint64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static constexpr const char* UNITS[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    // Rounded as shown: 1023.96 KiB reads 1.0 MiB, not 1024.0 KiB.
    while (std::round(value * 10) / 10 >= 1024 && unit + 1 < std::size(UNITS)) {
        value /= 1024;
        ++unit;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %s", value, UNITS[unit]);
    return text;
}

/** A file larger than the editor opens; said before its password is asked for. */
inline std::string tooLargeToOpen(const std::string& fileName, uint64_t size)
{
    return fileName + " is " + readableSize(size) + ", too large for the editor to open. Use vorlet-cli to decrypt it.";
}

/** Asked by Save As before it writes under an empty password; No shows the save prompt again. */
inline constexpr char kEmptyPasswordQuestion[] = "The password is empty: anyone can open this file. Save anyway?";

/** A file that cannot be opened for reading. */
inline constexpr char kCannotOpen[] = "Can't open file - is it already open?";
/** No form of the password matches the file's check block. */
inline constexpr const char* kIncorrectPassword = vorlet::stx::kIncorrectPasswordMessage;
/** A path that names a folder, a device or a pipe, which has no document to open. */
inline std::string notAFile(const std::string& path)
{
    return "Can't open \"" + path + "\": it is not a file but a folder, a device or a pipe.";
}
/** A path the writer refuses, and why: "Cannot save to \"<path>\": <reason>." */
inline std::string refusedSave(const std::string& path, const std::string& reason)
{
    return "Cannot save to \"" + path + "\": " + reason + ".";
}
/** "Cannot save to \"<path>\". Please try again later!" */
inline std::string cannotSave(const std::string& path)
{
    return "Cannot save to \"" + path + "\". Please try again later!";
}

/** A save whose new file did not read back as the text saved; the old file was kept. */
inline std::string notVerified(const std::string& path)
{
    return "Cannot save to \"" + path +
        "\": the new file did not read back as the text being saved, so the file was left as it was. "
        "Please try again later!";
}

} // namespace vorlet::editor::messages
