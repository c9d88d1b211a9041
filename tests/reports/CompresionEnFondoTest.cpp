#include "reports/CompresionEnFondo.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A stream's bytes as /FlateDecode reads them back.
QByteArray infla(const QByteArray& comprimido, qsizetype largo) {
    QByteArray conLargo(4, '\0');
    qToBigEndian<quint32>(quint32(largo), conLargo.data());
    return qUncompress(conLargo + comprimido);
}

// Page-like contents of many sizes, an empty one and one that does not
// compress at all among them.
std::vector<QByteArray> flujos() {
    std::vector<QByteArray> r;
    QRandomGenerator azar(7);
    for (int i = 0; i < 60; ++i) {
        QByteArray b;
        for (int j = 0; j < i * 37; ++j) {
            b += "1 0 0 -1 " + QByteArray::number(j * 13 % 997) + ' ' + QByteArray::number(i) +
                 " Tm [<0024004B>] TJ\n";
        }
        r.push_back(b);
    }
    r.insert(r.begin() + 5, QByteArray());
    QByteArray ruido(300000, Qt::Uninitialized);
    azar.fillRange(reinterpret_cast<quint32*>(ruido.data()), ruido.size() / 4);
    r.insert(r.begin() + 20, ruido);
    return r;
}

// Whatever the two threads' pace, each stream comes back in the order it
// was handed in, whole, and inflates to its own bytes.
TEST(CompresionEnFondo, DevuelveCadaFlujoEnSuOrdenYSeInflaASusBytes) {
    const std::vector<QByteArray> entrada = flujos();
    for (const int adelanto : {1, 2, 8, 100}) {
        CompresionEnFondo c(6);
        size_t entregados = 0, recogidos = 0;
        while (recogidos < entrada.size()) {
            while (entregados < entrada.size() && c.pendientes() < adelanto) {
                c.entrega(entrada[entregados++]);
            }
            const CompresionEnFondo::Flujo f = c.recoge();
            const QByteArray& esperado = entrada[recogidos++];
            ASSERT_EQ(f.datos, esperado) << "adelanto " << adelanto << ", flujo " << recogidos;
            ASSERT_FALSE(f.comprimido.isNull());
            EXPECT_EQ(infla(f.comprimido, esperado.size()), esperado)
                << "adelanto " << adelanto << ", flujo " << recogidos;
        }
        EXPECT_EQ(c.pendientes(), 0);
    }
}

// The same streams give the same bytes, at once or one by one.
TEST(CompresionEnFondo, LosMismosFlujosDanLosMismosBytes) {
    const std::vector<QByteArray> entrada = flujos();
    CompresionEnFondo todos(6), deAUno(6);
    for (const QByteArray& b : entrada) {
        todos.entrega(b);
    }
    for (const QByteArray& b : entrada) {
        deAUno.entrega(b);
        const QByteArray uno = deAUno.recoge().comprimido;
        EXPECT_EQ(todos.recoge().comprimido, uno);
    }
}

// Dropped with streams still waiting (a report that failed half-way): it
// ends, and its thread with it.
TEST(CompresionEnFondo, SeDesechaConFlujosPendientes) {
    const std::vector<QByteArray> entrada = flujos();
    for (int i = 0; i < 20; ++i) {
        CompresionEnFondo c(12);
        for (const QByteArray& b : entrada) {
            c.entrega(b);
        }
        if (i % 2) {
            c.recoge();
        }
    }
}

} // namespace
