// Vorlet — the file routines of the main window.
// SPDX-License-Identifier: MIT
#include "app/documentfiles.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "app/documenttext.h"
#include "app/editpane.h"
#include "app/fileprogress.h"
#include "app/messageboxes.h"
#include "app/secretwipe.h"

namespace vorlet::ui {
namespace {

const QString SAVE_AS_UTF8_QUESTION = QStringLiteral(
    "This document was read as Windows-1252 text, and that code page cannot store some of the characters "
    "it now holds. Do you want to save it as UTF-8?");

std::string fileSystemPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Restores the pane's editability and ends the progress display however a
// routine leaves.
class BusyPane final {
public:
    BusyPane(EditPane& pane, FileProgress& progress, qint64 total, bool readOnly)
        : m_pane(pane), m_progress(progress), m_wasReadOnly(pane.isReadOnly())
    {
        if (readOnly)
            m_pane.setReadOnly(true);
        m_progress.start(total);
    }
    ~BusyPane()
    {
        m_pane.setReadOnly(m_wasReadOnly);
        m_progress.finish();
    }
    BusyPane(const BusyPane&) = delete;
    BusyPane& operator=(const BusyPane&) = delete;

private:
    EditPane& m_pane;
    FileProgress& m_progress;
    bool m_wasReadOnly;
};

} // namespace

DocumentFiles::DocumentFiles(QWidget* window, EditPane& pane, stx::Ciphers ciphers, TDCP_sha1& sha,
                             FileProgress& progress)
    : m_window(window), m_pane(pane), m_ciphers(ciphers), m_sha(sha), m_progress(progress)
{
}

bool DocumentFiles::save(DocumentState& state)
{
    // The text is taken once, before anything processes events: what the
    // user types during the save is not in this file.
    std::optional<std::string> plaintext;
    {
        const QString raw = m_pane.rawText();
        plaintext = encodePlaintext(raw, state.Encoding);
        if (!plaintext) {
            if (confirm(m_window, SAVE_AS_UTF8_QUESTION) != Answer::Yes)
                return false;
            state.Encoding = TextEncoding::Utf8;
            plaintext = encodePlaintext(raw, TextEncoding::Utf8);
        }
    }

    const qint64 total = static_cast<qint64>(plaintext->size());
    qint64 done = 0;
    BusyPane busy(m_pane, m_progress, total, false);
    // The core processes events after each chunk it writes.
    const stx::ProcessEvents processEvents = [&] {
        done = std::min<qint64>(done + stx::kChunkSize, total);
        m_progress.advance(done);
        QCoreApplication::processEvents();
    };
    const stx::SaveStatus status =
        stx::saveDocument(fileSystemPath(state.FilePath), state.Password, *plaintext, m_ciphers, processEvents);
    if (status == stx::SaveStatus::CannotCreate) {
        showError(m_window, QString::fromStdString(stx::cannotSaveMessage(state.FilePath.toStdString())));
        return false;
    }
    return true;
}

bool DocumentFiles::load(DocumentState& state)
{
    m_pane.clearText();
    state.Modified = false;

    std::vector<std::string> candidates = stx::passwordCandidates(state.Password);
    const qint64 bodySize = QFileInfo(state.FilePath).size() - stx::kCheckBlockSize;
    std::string body;
    stx::LoadResult result{stx::LoadStatus::CannotOpen};
    {
        // The pane is about to take the file's text: nothing typed meanwhile
        // would belong to it.
        BusyPane busy(m_pane, m_progress, bodySize, true);
        if (bodySize > 0)
            body.reserve(static_cast<size_t>(bodySize));
        // The text is built once, at the end: appending to the pane chunk by
        // chunk would lay out the growing text again and again.
        const auto sink = [&](std::string_view chunk) {
            body.append(chunk);
            m_progress.advance(static_cast<qint64>(body.size()));
            m_progress.repaintIfDue();
        };
        try {
            result = stx::loadDocument(fileSystemPath(state.FilePath), candidates, m_ciphers, m_sha, sink,
                                       [] { QCoreApplication::processEvents(); });
        } catch (...) {
            wipeSecret(candidates);
            // What was read before the failure stays in the pane.
            m_pane.appendText(decodePlaintext(body).text);
            throw;
        }
    }

    switch (result.status) {
    case stx::LoadStatus::CannotOpen:
        wipeSecret(candidates);
        showError(m_window, QString::fromLatin1(stx::kCannotOpenMessage));
        return false;
    case stx::LoadStatus::WrongPassword:
        wipeSecret(candidates);
        showError(m_window, QString::fromLatin1(stx::kIncorrectPasswordMessage));
        return false;
    case stx::LoadStatus::Loaded:
        break;
    }

    // The bytes that opened the file are its password from now on, so a
    // later Save writes it under the same key.
    replaceSecret(state.Password, candidates.at(static_cast<size_t>(result.passwordIndex)));
    wipeSecret(candidates);

    DecodedText decoded = decodePlaintext(body);
    std::string().swap(body);
    state.Encoding = decoded.encoding;
    m_pane.appendText(decoded.text);
    return true;
}

} // namespace vorlet::ui
