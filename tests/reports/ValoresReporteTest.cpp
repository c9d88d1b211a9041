#include "reports/CodigoBarras.h"
#include "reports/LectorLote.h"
#include "utility_library/ErrorKX.h"

#include <gtest/gtest.h>

namespace {

TEST(CodigoBarras, Ean13SoloConDigitoVerificadorCorrecto) {
    using S = CodigoBarras::Simbologia;
    struct Caso {
        const char* texto;
        S esperado;
    };
    const Caso casos[] = {
        {"4006381333931", S::Ean13},
        {" 4006381333931   ", S::Ean13},
        {"4006381333932", S::Code128}, // wrong check digit: never "corrected"
        {"400638133393", S::Code128},  // 12 digits: zint would add a digit
        {"0000012340000", S::Code128},
        {"0000012340002", S::Ean13},
        {"40063813339311", S::Code128},
        {"ABC-123", S::Code128},
        {"", S::Ninguna},
        {"             ", S::Ninguna},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CodigoBarras::elige(QString::fromLatin1(c.texto)), c.esperado);
    }
}

TEST(Importes, TresDecimalesImplicitosSinPerderNada) {
    struct Caso {
        const char* celda;
        const char* texto; // empty: no amount
    };
    const Caso casos[] = {
        {"001250500", "1250,50"},
        {"001250505", "1250,505"},
        {"000000000", "0,00"},
        {"000000100", "0,10"},
        {"1000000000", "1000000,00"},
        {"-00012500", "-12,50"},
        {"", ""},
        {"12A", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celda);
        const auto m = LectorLote::milesimas(QString::fromLatin1(c.celda));
        if (!*c.texto) {
            EXPECT_FALSE(m.has_value());
            continue;
        }
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(LectorLote::importe(*m, 2, ","), QString::fromLatin1(c.texto));
    }
}

} // namespace
