// Vorlet — the file routines of the main window.
// SPDX-License-Identifier: MIT
#include "editor/documentfiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "editor/documenttext.h"
#include "editor/messages.h"
#include "stx/fileio.h"

namespace vorlet::editor {
namespace {

std::filesystem::path nativePath(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The size of the file at a UTF-8 path, 0 when it cannot be told: only the
// progress display and the reservation of the text depend on it.
int64_t fileSize(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(nativePath(path), error);
    return error ? 0 : static_cast<int64_t>(size);
}

// Shows the progress of a file operation and, for a read, keeps the editor
// read-only, ending both however the routine leaves.
class BusyEditor final {
public:
    BusyEditor(DocumentToolkit& toolkit, int64_t total, bool readOnly)
        : m_toolkit(toolkit), m_wasReadOnly(toolkit.editorIsReadOnly()), m_readOnly(readOnly && !m_wasReadOnly)
    {
        if (m_readOnly)
            m_toolkit.setEditorReadOnly(true);
        m_toolkit.beginProgress(total);
    }
    ~BusyEditor()
    {
        if (m_readOnly)
            m_toolkit.setEditorReadOnly(false);
        m_toolkit.endProgress();
    }
    BusyEditor(const BusyEditor&) = delete;
    BusyEditor& operator=(const BusyEditor&) = delete;

private:
    DocumentToolkit& m_toolkit;
    bool m_wasReadOnly;
    bool m_readOnly;
};

} // namespace

DocumentFiles::DocumentFiles(DocumentToolkit& toolkit, vorlet::stx::Ciphers ciphers, TDCP_sha1& sha)
    : m_toolkit(toolkit), m_ciphers(ciphers), m_sha(sha)
{
}

bool DocumentFiles::saveDocument(DocumentState& state)
{
    // The text is taken once, before anything processes events: what the
    // user types during the save is not in this file. In UTF-8 the text is
    // the plaintext itself, with no copy.
    std::string text = m_toolkit.editorText();
    std::optional<std::string> encoded = encodePlaintext(std::move(text), state.Encoding);
    if (!encoded) {
        if (m_toolkit.confirm(messages::kSaveAsUtf8Question) != Answer::Yes) {
            wipePlaintext(text);
            return false;
        }
        state.Encoding = TextEncoding::Utf8;
        encoded = encodePlaintext(std::move(text), TextEncoding::Utf8);
    }
    // A Windows-1252 plaintext stands beside the text it was made of.
    wipePlaintext(text);
    std::string& plaintext = *encoded;
    bool written = false;
    try {
        written = writePlaintext(state, plaintext);
    } catch (...) {
        wipePlaintext(plaintext);
        throw;
    }
    wipePlaintext(plaintext);
    return written;
}

bool DocumentFiles::writePlaintext(DocumentState& state, const std::string& plaintext)
{
    const auto total = static_cast<int64_t>(plaintext.size());
    int64_t done = 0;
    BusyEditor busy(m_toolkit, total, false);
    // The core processes events after each chunk it writes.
    const vorlet::stx::ProcessEvents processEvents = [&] {
        done = std::min<int64_t>(done + vorlet::stx::kChunkSize, total);
        m_toolkit.advanceProgress(done);
        m_toolkit.processEvents();
    };
    std::string reason;
    vorlet::stx::SaveStatus status = vorlet::stx::saveDocument(state.FilePath, state.Password, plaintext, m_ciphers,
                                                               processEvents, &reason);
    // Where the folder takes no new file, the old one can only be
    // overwritten where it is, and an interruption would leave it damaged:
    // only when the user says so.
    if (status == vorlet::stx::SaveStatus::OnlyInPlace) {
        if (m_toolkit.confirm(messages::kWriteInPlaceQuestion) != Answer::Yes)
            return false;
        status = vorlet::stx::saveDocument(state.FilePath, state.Password, plaintext, m_ciphers, processEvents, &reason,
                                           true, true);
    }
    switch (status) {
    case vorlet::stx::SaveStatus::Saved:
        return true;
    case vorlet::stx::SaveStatus::CannotCreate:
    case vorlet::stx::SaveStatus::OnlyInPlace: // not after the question, which allows writing in place
        m_toolkit.showError(messages::cannotSave(state.FilePath));
        return false;
    case vorlet::stx::SaveStatus::Refused:
        m_toolkit.showError(messages::refusedSave(state.FilePath, reason));
        return false;
    case vorlet::stx::SaveStatus::NotVerified:
        m_toolkit.showError(messages::notVerified(state.FilePath));
        return false;
    }
    return false;
}

bool DocumentFiles::loadDocument(DocumentState& state)
{
    m_toolkit.clearEditor();
    state.Modified = false;

    // In secret memory, wiped when they go, on every path out of here.
    const std::vector<vorlet::stx::SecretString> candidates = vorlet::stx::passwordCandidates(state.Password);
    const int64_t bodySize = fileSize(state.FilePath) - vorlet::stx::kCheckBlockSize;
    std::string body;
    vorlet::stx::LoadResult result{vorlet::stx::LoadStatus::CannotOpen};
    {
        // The editor is about to take the file's text: nothing typed
        // meanwhile would belong to it.
        BusyEditor busy(m_toolkit, bodySize, true);
        if (bodySize > 0)
            body.reserve(static_cast<size_t>(bodySize));
        // The text is built once, at the end: appending to the editor chunk
        // by chunk would lay out the growing text again and again.
        const auto sink = [&](std::string_view chunk) {
            body.append(chunk);
            m_toolkit.advanceProgress(static_cast<int64_t>(body.size()));
            m_toolkit.repaintProgress();
        };
        try {
            result = vorlet::stx::loadDocument(state.FilePath, candidates, m_ciphers, m_sha, sink,
                                               [this] { m_toolkit.processEvents(); });
        } catch (...) {
            // What was read before the failure stays in the editor.
            m_toolkit.setEditorText(decodePlaintext(std::move(body)).text);
            throw;
        }
    }

    switch (result.status) {
    case vorlet::stx::LoadStatus::CannotOpen:
        m_toolkit.showError(messages::kCannotOpen);
        return false;
    case vorlet::stx::LoadStatus::NotAFile:
        m_toolkit.showError(messages::notAFile(state.FilePath));
        return false;
    case vorlet::stx::LoadStatus::WrongPassword:
        m_toolkit.showError(messages::kIncorrectPassword);
        return false;
    case vorlet::stx::LoadStatus::Loaded:
        break;
    }

    // The bytes that opened the file are its password from now on, so a
    // later Save writes it under the same key.
    vorlet::stx::assignSecret(state.Password, candidates.at(static_cast<size_t>(result.passwordIndex)));

    // The body becomes the text (without a copy where it is UTF-8 with CR
    // LF breaks), and the editor takes the text: each is let go of as soon
    // as the next form of it exists.
    DecodedText decoded = decodePlaintext(std::move(body));
    state.Encoding = decoded.encoding;
    m_toolkit.setEditorText(std::move(decoded.text));
    return true;
}

bool DocumentFiles::fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(nativePath(path), error);
}

bool DocumentFiles::sameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    return std::filesystem::equivalent(nativePath(first), nativePath(second), error) && !error;
}

std::optional<FileStamp> DocumentFiles::fileStamp(const std::string& path)
{
    // Opened, so that size, time and identity come from one look at one file.
    const int fd = vorlet::stx::openForReading(path);
    if (fd < 0)
        return std::nullopt;
    vorlet::stx::FileInfo info;
    const bool described = vorlet::stx::describeFile(fd, info) == 0;
    vorlet::stx::closeFile(fd);
    if (!described || !info.regular)
        return std::nullopt;
    return FileStamp{info.size, info.modified, info.device, info.index};
}

} // namespace vorlet::editor
