#include "generator_sql/ParametrosConfigurados.h"

#include "db/BaseDatos.h"
#include "db/SentenciaPreparada.h"
#include "generator/ReglasLote.h"
#include "runtime/ModGlobal.h"
#include "runtime/ValoresGlobales.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/QlUtil.h"

#include <QHash>

namespace {
// The keys a batch reads, asked in one query: a key read one by one is a
// round trip each to a server that may be far away. A key missing from the
// table reads as a single blank, as one read alone does. Empty when the
// query could not run: each key is then read alone, with that read's own
// treatment of a failure.
QHash<QString, QString> leeClaves(const QStringList& claves) {
    QHash<QString, QString> r;
    const BaseDatos db = BaseDatos::delPrograma();
    if (!db.abierta()) {
        return r;
    }
    const QString tabla = ModGlobal::gTablaCfg.trimmed().isEmpty()
                              ? QStringLiteral("TA_CONFIGURACION")
                              : ModGlobal::gTablaCfg.trimmed();
    QString marcas;
    QVariantList valores;
    for (const QString& c : claves) {
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        valores << c;
    }
    try {
        SentenciaPreparada s(db,
                             QStringLiteral("SELECT CLAVE, VALOR FROM ") + tabla +
                                 QStringLiteral(" with(nolock) WHERE CLAVE IN (") + marcas +
                                 QLatin1Char(')'),
                             QStringLiteral("Cfg"));
        s.ejecuta(valores);
        QHash<QString, QString> leidas; // by the key in upper case: the first row of each
        while (s.siguiente()) {
            const QString clave = QlUtil::NoNulo(s.valor(0)).trimmed().toUpper();
            if (!leidas.contains(clave)) {
                leidas.insert(clave, QlUtil::NoNulo(s.valor(1)));
            }
        }
        s.termina();
        for (const QString& c : claves) {
            r.insert(c, leidas.value(c.toUpper(), QStringLiteral(" ")));
        }
    } catch (const FalloKX&) {
        r.clear();
    }
    return r;
}
} // namespace

ParametrosLote ParametrosConfigurados() {
    const QString venta = QStringLiteral("ClasePrecioVenta");
    const QString sugerido = QStringLiteral("ClasePrecioSugerido");
    const QString oferta = QStringLiteral("ClasePrecioOferta");
    const QString iva = QStringLiteral("piva");
    const QString variacion = QLatin1String(UmbralesAlerta::kClaveVariacion);
    const QString margen = QLatin1String(UmbralesAlerta::kClaveMargen);
    const QString dias = QLatin1String(ParametrosLote::kClaveDiasRecuperacion);
    const QHash<QString, QString> leidas =
        leeClaves({venta, sugerido, oferta, iva, variacion, margen, dias});
    const auto cfg = [&](const QString& clave) {
        const auto l = leidas.constFind(clave);
        return l != leidas.constEnd() ? *l : ModGlobal::Cfg(clave);
    };
    ParametrosLote p;
    p.claseVenta = cfg(venta).trimmed();
    p.claseSugerido = cfg(sugerido).trimmed();
    p.claseOferta = cfg(oferta).trimmed();
    p.ivaPorDefecto = cfg(iva);
    p.unidadKG = ModGlobal::gUnidadKG;
    p.usuario = ModGlobal::gUsuarioLogeado;
    p.alertas.variacionMaxima =
        AlertasPrecio::LeeUmbral(cfg(variacion), UmbralesAlerta{}.variacionMaxima);
    p.alertas.margenMinimo = AlertasPrecio::LeeUmbral(cfg(margen), UmbralesAlerta{}.margenMinimo);
    p.diasRecuperacion =
        ReglasLote::LeeDias(cfg(dias), ParametrosLote::kDiasRecuperacion);
    return p;
}
