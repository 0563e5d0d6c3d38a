// Vorlet — tests of the pane's text in the editor logic's form and back:
// paragraph separators as CR LF, characters beyond the Basic Multilingual
// Plane, a lone surrogate, zero characters and a byte order mark.
// SPDX-License-Identifier: MIT
#include <string>

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestPaneText)
#include "test_panetext.moc"
