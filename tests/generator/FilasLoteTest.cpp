#include "generator/FilasLote.h"
#include "generator/FilaNovedad.h"
#include "utility_library/ErrorKX.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Every cell's text, in column order.
QStringList textos(const FilasLote& filas, int numero) {
    QStringList r;
    for (int c = 0; c < FilaNovedad::Columnas; ++c) {
        r << filas.Texto(numero, c);
    }
    return r;
}

QStringList textos(const FilaNovedad& f) {
    QStringList r;
    for (int c = 0; c < FilaNovedad::Columnas; ++c) {
        r << f.Texto(c);
    }
    return r;
}
} // namespace

// A row as the loaders make it: amounts as thousandths, flags as booleans,
// text only where a file, the batch table or the window reads a cell.
TEST(FilaNovedad, TextosDeUnaFilaTipada) {
    FilaNovedad f;
    f.tipoMov = "M";
    f.codInterno = "000001234";
    f.descripcion = "QUESO";
    f.precioVenta = 1250500;
    f.precio = -12500;
    f.precioCosto = 1234567890123;
    f.iva21 = true;
    f.pesable = true;
    f.id = "77";
    f.noMarcar = true;
    EXPECT_EQ(f.Texto(FilaNovedad::PrecioVenta), "001250500");
    EXPECT_EQ(f.Texto(FilaNovedad::Precio), "-000012500");
    EXPECT_EQ(f.Texto(FilaNovedad::PrecioCosto), "1234567890123");
    EXPECT_EQ(f.Texto(FilaNovedad::TipoIva), "0");
    EXPECT_EQ(f.Texto(FilaNovedad::Tipo), "I");
    EXPECT_EQ(f.Texto(FilaNovedad::NoMarcar), "1");
    EXPECT_EQ(f.Texto(FilaNovedad::Internos), "000000000");
    EXPECT_EQ(f.Texto(FilaNovedad::Aux2), "000000");
    f.iva21 = f.pesable = f.noMarcar = false;
    f.precio = 0;
    EXPECT_EQ(f.Texto(FilaNovedad::TipoIva), "1");
    EXPECT_EQ(f.Texto(FilaNovedad::Tipo), " ");
    EXPECT_EQ(f.Texto(FilaNovedad::NoMarcar), "0");
    EXPECT_EQ(f.Texto(FilaNovedad::Precio), "000000000");

    ASSERT_EQ(FilaNovedad::Encabezados().size(), 18);
    EXPECT_EQ(FilaNovedad::Encabezados()[FilaNovedad::Descripcion], "Descripción");
    EXPECT_EQ(FilaNovedad::Encabezados()[FilaNovedad::NoMarcar], "NoMarcar");
}

// A stored batch is sent again byte for byte, whatever its rows hold: a
// text that is what its typed value writes is typed, any other is kept.
TEST(FilaNovedad, UnaFilaGuardadaSeLeeComoSeGuardo) {
    struct Caso {
        int columna;
        const char* texto;
        bool tipado;
    };
    const Caso casos[] = {
        {FilaNovedad::PrecioVenta, "001250500", true},
        {FilaNovedad::PrecioVenta, "-000012500", true},
        {FilaNovedad::PrecioVenta, "1234567890123", true},
        {FilaNovedad::PrecioVenta, "0001250500", false}, // a zero too many
        {FilaNovedad::PrecioVenta, "-000000000", false}, // no negative zero is written
        {FilaNovedad::PrecioVenta, "1250.5", false},
        {FilaNovedad::PrecioVenta, "00125050", false}, // one digit short
        {FilaNovedad::PrecioVenta, " 01250500", false},
        {FilaNovedad::PrecioVenta, "", false},
        {FilaNovedad::Precio, "99999999999999999999", false}, // beyond 64 bits
        {FilaNovedad::PrecioCosto, "000000000", true},
        {FilaNovedad::TipoIva, "0", true},
        {FilaNovedad::TipoIva, "1", true},
        {FilaNovedad::TipoIva, "2", false},
        {FilaNovedad::TipoIva, "", false},
        {FilaNovedad::Tipo, "I", true},
        {FilaNovedad::Tipo, " ", true},
        {FilaNovedad::Tipo, "", false},
        {FilaNovedad::Tipo, "i", false},
        {FilaNovedad::NoMarcar, "1", true},
        {FilaNovedad::NoMarcar, "", false},
    };
    std::array<QString, FilaNovedad::Columnas> base;
    for (int c = 0; c < FilaNovedad::Columnas; ++c) {
        base[size_t(c)] = QString::number(c);
    }
    base[FilaNovedad::PrecioVenta] = base[FilaNovedad::Precio] = base[FilaNovedad::PrecioCosto] =
        "000001000";
    base[FilaNovedad::TipoIva] = base[FilaNovedad::NoMarcar] = "0";
    base[FilaNovedad::Tipo] = " ";
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " in column " + std::to_string(c.columna));
        std::array<QString, FilaNovedad::Columnas> celdas = base;
        celdas[size_t(c.columna)] = QString::fromLatin1(c.texto);
        const FilaNovedad f = FilaNovedad::DeTextos(celdas);
        EXPECT_EQ(f.propios.contains(c.columna), !c.tipado);
        EXPECT_EQ(f.propios.size(), c.tipado ? 0 : 1);
        FilasLote filas;
        filas.Agrega(f);
        filas.Agrega(f);
        for (int col = 0; col < FilaNovedad::Columnas; ++col) {
            EXPECT_EQ(f.Texto(col), celdas[size_t(col)]) << col;
            EXPECT_EQ(filas.Texto(2, col), celdas[size_t(col)]) << col;
            EXPECT_EQ(filas.Largo(2, col), celdas[size_t(col)].size()) << col;
        }
        EXPECT_EQ(textos(filas.Fila(2)), textos(f));
        EXPECT_FALSE(filas.EnBlanco(2));
    }
}

// The alerts read an amount as a number: a typed one as it is, one kept as
// text as the whole number it reads as.
TEST(FilasLote, ImportesParaLasAlertas) {
    FilasLote filas;
    FilaNovedad f;
    f.precio = 1999;
    filas.Agrega(f);
    std::array<QString, FilaNovedad::Columnas> celdas;
    celdas[FilaNovedad::Precio] = " 0001999 ";
    celdas[FilaNovedad::PrecioCosto] = "12a";
    filas.Agrega(FilaNovedad::DeTextos(celdas));
    EXPECT_EQ(filas.Importe(1, FilaNovedad::Precio), 1999);
    EXPECT_EQ(filas.Importe(1, FilaNovedad::PrecioCosto), 0);
    EXPECT_EQ(filas.Importe(2, FilaNovedad::Precio), 1999);
    EXPECT_EQ(filas.Importe(2, FilaNovedad::PrecioCosto), std::nullopt);
    EXPECT_EQ(filas.Importe(2, FilaNovedad::PrecioVenta), std::nullopt); // empty
    EXPECT_EQ(filas.Importe(1, FilaNovedad::CodInterno), std::nullopt);
}

// Only a stored row whose shown cells hold nothing but blanks is blank; its
// source and mark do not count.
TEST(FilasLote, FilaEnBlanco) {
    FilasLote filas;
    std::array<QString, FilaNovedad::Columnas> celdas;
    celdas[FilaNovedad::Id] = "12";
    celdas[FilaNovedad::NoMarcar] = "1";
    celdas[FilaNovedad::TipoIva] = " ";
    filas.Agrega(FilaNovedad::DeTextos(celdas));
    EXPECT_TRUE(filas.EnBlanco(1));
    celdas[FilaNovedad::Aux2] = "000000";
    filas.Agrega(FilaNovedad::DeTextos(celdas));
    EXPECT_FALSE(filas.EnBlanco(2));
    filas.Agrega(FilaNovedad());
    EXPECT_FALSE(filas.EnBlanco(3)); // its amounts write zeros
}

// Rows numbered from 1; a number out of range fails with the suite's number;
// a control character in a text reaches neither file as such.
TEST(FilasLote, NumerosMarcasYControles) {
    FilasLote filas;
    EXPECT_TRUE(filas.Vacias());
    FilaNovedad f;
    f.descripcion = "LINEA\nDOS\tTRES";
    f.propios.insert(FilaNovedad::Precio, "1\r2");
    EXPECT_EQ(filas.Agrega(f), 1);
    EXPECT_EQ(filas.Texto(1, FilaNovedad::Descripcion), "LINEA DOS TRES");
    EXPECT_EQ(filas.Texto(1, FilaNovedad::Precio), "1 2");
    EXPECT_EQ(filas.Agrega(FilaNovedad()), 2);
    EXPECT_EQ(filas.Agrega(FilaNovedad()), 3);
    try {
        filas.Texto(4, 0);
        FAIL();
    } catch (const FalloKX& e) {
        EXPECT_EQ(e.error().numero, 381);
    }
    EXPECT_THROW(filas.Texto(0, 0), FalloKX);
    EXPECT_THROW(filas.Fija(0, f), FalloKX);

    filas.AgregaMotivo(3, "uno");
    filas.AgregaMotivo(3, "dos");
    filas.FijaMarcada(1, true);
    EXPECT_EQ(filas.Motivos(3), "uno\ndos");
    EXPECT_EQ(filas.Motivos(1), FilasLote::kFueraDeFormato);
    filas.Recorta(2);
    EXPECT_EQ(filas.Cantidad(), 2);
    EXPECT_FALSE(filas.Marcada(3));
    EXPECT_TRUE(filas.Marcada(1));
    // The row kept keeps its own text; a row added after the cut has none.
    EXPECT_EQ(filas.Texto(1, FilaNovedad::Precio), "1 2");
    filas.Agrega(FilaNovedad());
    EXPECT_EQ(filas.Texto(3, FilaNovedad::Precio), "000000000");
    filas.QuitaMarcas();
    EXPECT_FALSE(filas.Marcada(1));
    filas.Vacia();
    EXPECT_EQ(filas.Cantidad(), 0);
}

// Rows of mostly the same fixed texts and of varying ones, Latin-1 and wider
// characters, texts long enough to widen the compact offsets, kept texts
// and typed values, added, written again and cut: always read back as written.
TEST(FilasLote, SeLeenComoSeEscribieron) {
    std::mt19937 azar(20261213);
    const QStringList muestras = {"",
                                  "S",
                                  "SS",
                                  "000000000",
                                  "ÁRBOL ñ",
                                  "€ 10",
                                  "ΑΛΦΑ",
                                  "  ",
                                  "x",
                                  "000000",
                                  "CAFÉ",
                                  "99",
                                  QString(300, QLatin1Char('y')),
                                  QString(70000, QLatin1Char('z'))};
    const auto texto = [&] {
        // The longest text seldom: it makes every offset wider.
        const int n = int(azar() % (muestras.size() * 20));
        return muestras[n < muestras.size() - 1 ? n : int(azar() % (muestras.size() - 1))];
    };
    const auto fila = [&] {
        FilaNovedad f;
        QString* campos[] = {&f.tipoMov,  &f.codInterno, &f.descripcion, &f.marca,
                             &f.internos, &f.condIva,    &f.fijo,        &f.codBarra,
                             &f.rubro,    &f.aux1,       &f.aux2,        &f.id};
        for (QString* c : campos) {
            if (azar() % 3 == 0) {
                *c = texto();
            }
        }
        f.precioVenta = qint64(azar() % 100000000) - 1000;
        f.precio = qint64(azar());
        f.iva21 = azar() % 2;
        f.pesable = azar() % 2;
        f.noMarcar = azar() % 2;
        if (azar() % 10 == 0) {
            f.propios.insert(FilaNovedad::PrecioCosto, texto());
        }
        if (azar() % 10 == 0) {
            f.propios.insert(FilaNovedad::Tipo, texto());
        }
        return f;
    };
    FilasLote filas;
    std::vector<QStringList> tabla;
    for (int paso = 0; paso < 2000; ++paso) {
        const int op = int(azar() % 100);
        if (op < 60 || tabla.empty()) {
            const FilaNovedad f = fila();
            ASSERT_EQ(filas.Agrega(f), int(tabla.size()) + 1);
            tabla.push_back(textos(f));
        } else if (op < 90) {
            const int n = 1 + int(azar() % tabla.size());
            const FilaNovedad f = fila();
            filas.Fija(n, f);
            tabla[size_t(n - 1)] = textos(f);
        } else if (op < 98) {
            const int n = int(azar() % (tabla.size() + 1));
            filas.Recorta(n);
            tabla.resize(size_t(n));
        } else {
            filas.Vacia();
            tabla.clear();
        }
        ASSERT_EQ(filas.Cantidad(), int(tabla.size())) << paso;
        for (int n = 1; n <= filas.Cantidad(); ++n) {
            const QStringList& esperado = tabla[size_t(n - 1)];
            ASSERT_EQ(textos(filas, n), esperado) << "paso " << paso << " fila " << n;
            ASSERT_EQ(textos(filas.Fila(n)), esperado) << "paso " << paso << " fila " << n;
            for (int c = 0; c < FilaNovedad::Columnas; ++c) {
                QString agregado = QStringLiteral(">");
                filas.AgregaTexto(n, c, agregado);
                ASSERT_EQ(agregado, ">" + esperado[c]);
                ASSERT_EQ(filas.Largo(n, c), esperado[c].size());
            }
        }
    }
}

TEST(FilasLote, AvisaALaVista) {
    struct Registro : FilasLote::Observador {
        QStringList eventos;
        void antesDeReiniciar() override { eventos << "reinicia"; }
        void antesDeAgregarFilas(int d, int h) override {
            eventos << QString("agrega %1-%2").arg(d).arg(h);
        }
        void filaCambiada(int f) override { eventos << QString("fila %1").arg(f); }
        void filaMarcada(int f) override { eventos << QString("marca %1").arg(f); }
    } r;
    FilasLote filas;
    filas.fijaObservador(&r);
    filas.Agrega(FilaNovedad());
    filas.Agrega(FilaNovedad());
    filas.Fija(2, FilaNovedad());
    filas.FijaMarcada(1, true);
    filas.Recorta(1);
    filas.Vacia();
    EXPECT_EQ(r.eventos, QStringList({"agrega 1-1", "agrega 2-2", "fila 2", "marca 1", "reinicia",
                                      "reinicia"}));
}
