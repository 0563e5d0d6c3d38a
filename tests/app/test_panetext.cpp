// Vorlet — tests of the pane's text in the editor logic's form and back:
// paragraph separators as CR LF, characters beyond the Basic Multilingual
// Plane, a lone surrogate, zero characters and a byte order mark; and a
// large text taken into the pane in pieces.
// SPDX-License-Identifier: MIT
#include <string>

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "app/editpane.h"
#include "app/panetext.h"

using namespace vorlet::ui;

class TestPaneText : public QObject {
    Q_OBJECT

private slots:
    void toUtf8_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("line breaks") << QStringLiteral("a\u2029\u2029b\u2029") << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("two and three bytes")
            << QStringLiteral("\u00E9\u20AC\u07FF\u0800") << QByteArray("\xC3\xA9\xE2\x82\xAC\xDF\xBF\xE0\xA0\x80");
        QTest::newRow("surrogate pair") << QString::fromUtf16(u"x\U0001F600y") << QByteArray("x\xF0\x9F\x98\x80y");
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"a\xD83D"
                                                                   "b")
                                             << QByteArray("a\xEF\xBF\xBD"
                                                           "b");
        QTest::newRow("lone low surrogate at the end") << QString::fromUtf16(u"a\xDE00") << QByteArray("a\xEF\xBF\xBD");
        // (QString::fromUtf16 would take the byte order mark for itself.)
        QTest::newRow("zero and byte order mark")
            << QChar(0xFEFF) + QString::fromUtf16(u"z\0z", 3) << QByteArray("\xEF\xBB\xBFz\0z", 6);
    }

    void toUtf8()
    {
        QFETCH(QString, raw);
        QFETCH(QByteArray, utf8);
        const std::string out = utf8FromPaneText(raw);
        QCOMPARE(QByteArray(out.data(), static_cast<qsizetype>(out.size())), utf8);
    }

    // The pane takes CR LF itself; a leading byte order mark stays, so it is
    // written back, and a zero byte does not end the text.
    void fromUtf8()
    {
        QCOMPARE(paneTextFromUtf8(std::string("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                                              "e\r\n")),
                 QChar(0xFEFF) + QStringLiteral("Gr\u00FC\u00DFe\r\n"));
        QCOMPARE(paneTextFromUtf8(std::string("a\0b", 3)), QString::fromUtf16(u"a\0b", 3));
        QCOMPARE(paneTextFromUtf8(std::string("\xF0\x9F\x98\x80")), QString::fromUtf16(u"\U0001F600"));
    }

    // A text of several pieces reads in the pane exactly as one conversion
    // of the whole: no line break doubled or lost where a piece ends, no
    // character cut in two, one change notification and nothing to undo.
    void appendsInPiecesAsAWhole_data()
    {
        constexpr size_t PIECE = size_t(4) << 20; // the pane's piece
        QTest::addColumn<QByteArray>("utf8");
        QByteArray lines;
        while (static_cast<size_t>(lines.size()) < PIECE + 1000)
            lines += "caf\xC3\xA9 line of words\r\n";
        QTest::newRow("lines") << lines;
        // One long line: the first cut falls inside a three-byte character,
        // the second between a CR and its LF.
        QByteArray line(static_cast<qsizetype>(2 * PIECE + 1000), 'x');
        line.replace(static_cast<qsizetype>(PIECE - 1), 3, "\xE2\x82\xAC");
        line.replace(static_cast<qsizetype>(2 * PIECE - 2), 2, "\r\n");
        QTest::newRow("long line") << line;
        QTest::newRow("byte order mark, one piece") << QByteArray("\xEF\xBB\xBFone\r\ntwo");
    }

    void appendsInPiecesAsAWhole()
    {
        QFETCH(QByteArray, utf8);
        const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
        EditPane whole;
        whole.appendText(paneTextFromUtf8(text));
        EditPane pieces;
        QSignalSpy changes(&pieces, &EditPane::textChanged);
        pieces.appendUtf8Text(text);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(pieces.document()->blockCount(), whole.document()->blockCount());
        QVERIFY(pieces.rawText() == whole.rawText());
        QCOMPARE(utf8FromPaneText(pieces.rawText()).size(), text.size());
        QVERIFY(!pieces.canUndoStep());
        QVERIFY(!pieces.document()->isUndoAvailable());
    }
};

QTEST_MAIN(TestPaneText)
#include "test_panetext.moc"
