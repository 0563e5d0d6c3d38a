// Vorlet — the pane's text in the form the editor's logic holds it (UTF-8,
// line breaks CR LF) and back.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

namespace vorlet::ui {

/**
 * The pane's raw text, in which each line break is the paragraph separator
 * U+2029, as UTF-8: every line break becomes CR LF and every other character
 * is stored as it is.
 */
std::string utf8FromPaneText(QStringView rawText);

/** A UTF-8 text (line breaks CR LF) as the pane takes it; a byte order mark stays U+FEFF. */
QString paneTextFromUtf8(std::string_view text);

} // namespace vorlet::ui
