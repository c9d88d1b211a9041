// The manual page and --help come from different hands: the page must name
// every option of every command, as the command table has it, and no other.
#include "cli/Comandos.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString pagina(const char* nombre) {
    QFile f(QStringLiteral(TARVELO_FUENTES "/packaging/man/") + QLatin1String(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return QString::fromUtf8(f.readAll());
}

// The options a piece of roff names ("\-\-linea\-archivo" is --linea-archivo),
// outside its examples (.nf to .fi: other programs' options).
QStringList opciones(const QString& roff) {
    static const QRegularExpression ejemplos(QStringLiteral(R"(\n\.nf\n.*?\n\.fi\n)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString texto = QString(roff).remove(ejemplos);
    QSet<QString> s;
    static const QRegularExpression re(QStringLiteral(R"(\\-\\-([a-z](?:[a-z]|\\-)*))"));
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        s.insert(it.next().captured(1).replace(QLatin1String("\\-"), QLatin1String("-")));
    }
    QStringList l(s.begin(), s.end());
    l.sort();
    return l;
}

// Each command's synopsis: from ".B tarvelo-lote NAME" to the next ".br".
QMap<QString, QStringList> sinopsis(const QString& roff) {
    QMap<QString, QStringList> m;
    const QString parte = roff.section(QStringLiteral(".SH SINOPSIS"), 1).section(
        QStringLiteral(".SH "), 0, 0);
    for (const QString& bloque : parte.split(QStringLiteral("\n.br\n"))) {
        static const QRegularExpression cabeza(QStringLiteral(R"(^\.B tarvelo-lote ([a-z-]+))"),
                                               QRegularExpression::MultilineOption);
        const auto c = cabeza.match(bloque);
        if (c.hasMatch()) {
            m.insert(c.captured(1), opciones(bloque));
        }
    }
    return m;
}

TEST(ManualLote, SinopsisYOpcionesSonLasDeLaTabla) {
    const QString roff = pagina("tarvelo-lote.1");
    const QMap<QString, QStringList> enPagina = sinopsis(roff);
    QStringList todas{QStringLiteral("help"), QStringLiteral("version")};
    for (const ComandoDeLote& c : ComandosLote()) {
        QStringList propias;
        for (const OpcionComando& o : c.opciones) {
            propias << o.nombre;
        }
        propias.sort();
        todas += propias;
        ASSERT_TRUE(enPagina.contains(c.nombre)) << "sin sinopsis: " << c.nombre.toStdString();
        EXPECT_EQ(enPagina.value(c.nombre).join(' ').toStdString(), propias.join(' ').toStdString())
            << c.nombre.toStdString();
        // Each option is described too, not only named in the synopsis.
        const QString opcionesDescritas = roff.section(QStringLiteral(".SH OPCIONES"), 1)
                                              .section(QStringLiteral(".SH "), 0, 0);
        for (const QString& o : propias) {
            EXPECT_TRUE(opciones(opcionesDescritas).contains(o)) << "--" << o.toStdString();
        }
    }
    EXPECT_EQ(enPagina.size(), ComandosLote().size());
    todas.removeDuplicates();
    todas.sort();
    EXPECT_EQ(opciones(roff).join(' ').toStdString(), todas.join(' ').toStdString());
    // Paths and options never break at a hyphen.
    EXPECT_TRUE(roff.contains(QStringLiteral("\n.nh\n")));
    EXPECT_TRUE(pagina("tarvelo.1").contains(QStringLiteral("\n.nh\n")));
}

TEST(ManualLote, VersionDeLaAyuda) {
    EXPECT_TRUE(VersionLote().startsWith(QStringLiteral("tarvelo-lote ")));
    EXPECT_TRUE(pagina("tarvelo-lote.1").contains(QStringLiteral("\"tarvelo ") +
                                                  VersionLote().mid(13).trimmed() + "\""));
}

} // namespace
