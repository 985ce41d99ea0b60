/*
 * Pins the conversion of hex text to colours and the values of the named colours. Rows give a
 * text, whether it is valid and the expected 0xAARRGGBB value, and an invalid text must throw
 * std::invalid_argument.
 */
#include "resources/ColorManager.h"

#include <QTest>

#include <stdexcept>

class TestColorManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("argb");

        QTest::newRow("6 digits with #") << "#1d1e22" << true << 0xFF1D1E22u;
        // Six digits carry no alpha, so the colour must come out opaque, with FF in front.
        QTest::newRow("6 digits without #") << "1f64f8" << true << 0xFF1F64F8u;
        QTest::newRow("8 digits keep their alpha") << "#801d1e22" << true << 0x801D1E22u;
        QTest::newRow("upper case") << "#FFFFFF" << true << 0xFFFFFFFFu;
        QTest::newRow("not hexadecimal") << "#1d1e2g" << false << 0u;
        QTest::newRow("a colour name") << "orange" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        // Six characters follow the #, so a check of the length alone would let this one through.
        QTest::newRow("sign is not a digit") << "#+1d1e2" << false << 0u;
        // Nine digits exceed 32 bits: cut to the low 32, 0x1FF1D1E22 would pass for the valid
        // colour 0xFF1D1E22.
        QTest::newRow("too long for ARGB") << "#1ff1d1e22" << false << 0u;
    }

    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(uint, argb);
        // The argb of an invalid row is only a filler and is never compared.
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ColorManager::fromHex(text));
            return;
        }
        QCOMPARE(ColorManager::fromHex(text).rgba(), argb);
    }

    void namedColours()
    {
        QCOMPARE(ColorManager::whiteA700().rgba(), 0xFFFFFFFFu);
        QCOMPARE(ColorManager::balck255().rgba(), 0xFF1D1E22u);
        QCOMPARE(ColorManager::blueCrayola().rgba(), 0xFF1F64F8u);
        QCOMPARE(ColorManager::green().rgba(), 0xFF4CAF50u);
        QCOMPARE(ColorManager::red().rgba(), 0xFFF44336u);
    }
};

QTEST_APPLESS_MAIN(TestColorManager)
#include "tst_colormanager.moc"
