#include "reports/LectorLote.h"
#include "schema/TablaLote.h"

#include "db/BaseDatos.h"
#include "db/Conexion.h"
#include "db/SentenciaPreparada.h"
#include "reports/DefinicionReporte.h"
#include "reports/ErroresReporte.h"
#include "utility_library/CargaIncompleta.h"
#include "utility_library/DiasSinNovedad.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/QlTexto.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

const QString kFuente = QStringLiteral("QlReport");

// The previous batch row of the same list and article: the latest one
// inserted before this row under another code.
QString consulta() {
    return QStringLiteral(
        "SELECT t.ID, t.Codigo, t.IdLista, t.Nombre, t.Fecha, t.TipoMov, t.CodInterno, "
        "t.Descripcion, t.Marca, t.PrecioVenta, t.Precio, t.PrecioCosto, t.CodBarra, "
        "t.Tipo, t.RutaArchivo, t.Usuario, t.RETRANSMITIDO, p.Precio AS PrecioAnterior, "
        "p.Codigo AS LoteAnterior FROM MV_TARVELO t LEFT JOIN MV_TARVELO p ON p.ID = "
        "(SELECT MAX(q.ID) FROM MV_TARVELO q WHERE q.IdLista = t.IdLista AND "
        "q.CodInterno = t.CodInterno AND q.Codigo <> t.Codigo AND q.ID < t.ID) "
        "WHERE t.Codigo = ? ORDER BY t.ID");
}

QString texto(const SentenciaPreparada& q, int i) {
    const QVariant v = q.valor(i);
    return v.isNull() ? QString() : v.toString();
}

QString fecha(const QVariant& v) {
    if (v.isNull()) {
        return QString();
    }
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        return Regional::fechaCorta(v.toDate());
    }
    const QString t = v.toString().trimmed();
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso.isValid() ? Regional::fechaCorta(iso) : t;
}

// Runs a query on the program's own tables of a batch, row by row; nothing
// on a database whose batches never wrote them.
template <typename Fila>
void leeOpcional(Conexion& conexion, const QString& sql, const QVariant& codigo, Fila fila) {
    QSqlQuery q(conexion.baseQt());
    q.setForwardOnly(true);
    if (!q.prepare(conexion.textoMotor(sql))) {
        return;
    }
    q.addBindValue(codigo);
    if (!q.exec()) {
        return;
    }
    while (q.next()) {
        fila(q);
    }
}

// The alerts the operator accepted for the batch, by article.
QHash<QString, QStringList> alertas(Conexion& conexion, const QVariant& codigo) {
    QHash<QString, QStringList> r;
    leeOpcional(
        conexion,
        QStringLiteral("SELECT CodInterno, Motivo FROM MV_TARVELO_ALERTAS WHERE Codigo = ?"),
        codigo, [&](const QSqlQuery& q) {
            r[q.value(0).toString().trimmed()] << q.value(1).toString().trimmed();
        });
    return r;
}

// The latest recorded length and digest of each file of the batch.
QHash<QString, QString> huellas(Conexion& conexion, const QVariant& codigo) {
    QHash<QString, QString> r;
    leeOpcional(conexion,
                QStringLiteral("SELECT Archivo, Largo, Sha256 FROM MV_TARVELO_ARCHIVOS WHERE "
                               "Codigo = ? ORDER BY Generado"),
                codigo, [&](const QSqlQuery& q) {
                    r[q.value(0).toString().trimmed().toUpper()] =
                        QStringLiteral("%1 bytes, SHA-256 %2")
                            .arg(q.value(1).toLongLong())
                            .arg(q.value(2).toString().trimmed().toLower());
                });
    return r;
}

// The days without a batch the batch's pending load caught up on, as the
// window said it; empty when it caught up on none.
QString recuperacion(Conexion& conexion, const QVariant& codigo) {
    QString r;
    leeOpcional(conexion,
                QStringLiteral("SELECT RecuperaDesde, RecuperaHasta FROM MV_TARVELO_CARGAS WHERE "
                               "Codigo = ?"),
                codigo, [&](const QSqlQuery& q) {
                    const auto dia = [&](int i) {
                        return QDate::fromString(q.value(i).toString().trimmed(), Qt::ISODate);
                    };
                    r = DiasSinNovedad::aviso(dia(0), dia(1));
                });
    return r;
}

// What the witness says of a batch whose rows came from a load that did not
// read its whole source; empty for a whole load.
QString cargaIncompleta(Conexion& conexion, const QVariant& codigo) {
    QString r;
    leeOpcional(conexion,
                QStringLiteral("SELECT Leidas, Total FROM MV_TARVELO_INCOMPLETAS WHERE Codigo = ?"),
                codigo, [&](const QSqlQuery& q) {
                    r = CargaIncompleta{q.value(0).toInt(), q.value(1).toInt()}.avisoTestigo();
                });
    return r;
}

QString porcentaje(double v, const QString& separador) {
    QString t = QString::number(std::abs(v), 'f', 1).replace(QLatin1Char('.'), separador);
    return (v > 0.05    ? QStringLiteral("+")
            : v < -0.05 ? QStringLiteral("-")
                        : QString()) +
           t + QLatin1Char('%');
}

// The price change against the article's latest earlier batch, and the
// row's warning.
void comparaPrecio(FilaReporte& f, const QString& precio, const std::optional<QString>& anterior,
                   const DefinicionReporte& def) {
    auto& v = f.valores;
    const QString& sep = def.separadorDecimal;
    const auto nuevo = LectorLote::milesimas(precio);
    const auto previo = LectorLote::milesimas(anterior.value_or(QString()));
    QString aviso;
    if (!nuevo) {
        aviso = QStringLiteral("SIN PRECIO");
    } else if (nuevo.value() == 0) {
        aviso = QStringLiteral("PRECIO CERO");
    }
    const qint64 n = nuevo.value_or(0);
    const qint64 a = previo.value_or(0);
    if (nuevo && previo && a != 0) {
        const double cambio = double(n - a) * 100.0 / double(a);
        v[int(CampoReporte::Variacion)] = porcentaje(cambio, sep);
        if (std::abs(cambio) > def.limiteVariacion && aviso.isEmpty()) {
            aviso = QStringLiteral("CAMBIO > %1%")
                        .arg(QString::number(def.limiteVariacion, 'g', 6)
                                 .replace(QLatin1Char('.'), sep));
        }
    } else if (nuevo && previo && n == 0) {
        v[int(CampoReporte::Variacion)] = porcentaje(0, sep);
    }
    v[int(CampoReporte::Aviso)] = aviso;
    f.marcada = !aviso.isEmpty();
}

// One batch row as the report prints it; `numero` its place, from 1.
FilaReporte fila(const SentenciaPreparada& q, const DefinicionReporte& def, int numero) {
    FilaReporte f;
    auto& v = f.valores;
    const auto aImporte = [&](const QString& celda) {
        const auto m = LectorLote::milesimas(celda);
        return m ? LectorLote::importe(*m, def.decimales, def.separadorDecimal) : celda.trimmed();
    };
    v[int(CampoReporte::Numero)] = QString::number(numero);
    v[int(CampoReporte::TipoMov)] = texto(q, 5).trimmed();
    v[int(CampoReporte::CodInterno)] = texto(q, 6).trimmed();
    v[int(CampoReporte::Descripcion)] = texto(q, 7).trimmed();
    v[int(CampoReporte::Marca)] = texto(q, 8).trimmed();
    v[int(CampoReporte::PrecioVenta)] = aImporte(texto(q, 9));
    const QString precio = texto(q, 10);
    v[int(CampoReporte::Precio)] = aImporte(precio);
    v[int(CampoReporte::PrecioCosto)] = aImporte(texto(q, 11));
    v[int(CampoReporte::CodBarra)] = texto(q, 12).trimmed();
    v[int(CampoReporte::Pesable)] =
        texto(q, 13).trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("Sí")
            : QStringLiteral("No");
    std::optional<QString> anterior;
    if (!q.valor(17).isNull()) {
        anterior = texto(q, 17);
        v[int(CampoReporte::PrecioAnterior)] = aImporte(*anterior);
        v[int(CampoReporte::LoteAnterior)] = texto(q, 18).trimmed();
    }
    comparaPrecio(f, precio, anterior, def);
    return f;
}

// What the batch's generation recorded beside its rows: the alerts the
// operator accepted (they say why better than the price change alone, and
// replace the row's own mark), the files' digests, the days caught up on and
// an incomplete load.
void agregaLoRegistrado(Conexion& conexion, DatosReporte& d) {
    const QVariant codigo = d.valor(CampoReporte::Codigo).toLongLong();
    const QHash<QString, QStringList> aceptadas = alertas(conexion, codigo);
    for (FilaReporte& f : d.filas) {
        const auto a = aceptadas.constFind(f.valores[int(CampoReporte::CodInterno)]);
        if (a != aceptadas.constEnd()) {
            f.valores[int(CampoReporte::Aviso)] = a->join(QStringLiteral("; "));
            f.marcada = true;
        }
    }
    const QHash<QString, QString> h = huellas(conexion, codigo);
    d.fija(CampoReporte::HuellaCambios, h.value(QStringLiteral("CAMBIOS.TXT")));
    d.fija(CampoReporte::HuellaBalanza, h.value(QStringLiteral("BALANZA.TXT")));
    d.fija(CampoReporte::Recuperacion, recuperacion(conexion, codigo));
    d.fija(CampoReporte::CargaIncompleta, cargaIncompleta(conexion, codigo));
}

} // namespace

std::optional<qint64> LectorLote::milesimas(const QString& celda) {
    return QlUtil::Milesimas(celda);
}

QString LectorLote::importe(qint64 milesimas, int decimales, const QString& separador) {
    return QlUtil::TextoMilesimas(milesimas, decimales, separador);
}

DatosReporte LectorLote::lee(const BaseDatos& db, qint64 codigoLote, const DefinicionReporte& def,
                             const QString& empresa) {
    Conexion* abierta = db.conexion();
    if (!abierta || !abierta->abierta()) {
        throw FalloKX(ErroresReporte::kSinConexion,
                      QStringLiteral("No hay conexión con la base de datos para el reporte."),
                      kFuente);
    }
    Conexion& conexion = *abierta;
    // The batch's rows through the engine's own statement where it has one
    // (SQLite): only the columns read are turned into values.
    const auto lectura = [](const FalloKX& f) {
        return FalloKX(ErroresReporte::kLectura,
                       QStringLiteral("No se pudieron leer las filas del reporte: %1")
                           .arg(f.error().descripcion),
                       kFuente);
    };
    SentenciaPreparada q(db, consulta(), kFuente);
    const auto siguiente = [&] {
        try {
            return q.siguiente();
        } catch (const FalloKX& f) {
            throw lectura(f);
        }
    };
    try {
        q.ejecuta({codigoLote});
    } catch (const FalloKX& f) {
        throw lectura(f);
    }

    DatosReporte d;
    int balanza = 0;
    int avisos = 0;
    QString retransmitido;
    while (siguiente()) {
        if (d.filas.isEmpty()) {
            d.fija(CampoReporte::Codigo, texto(q, 1).trimmed());
            d.fija(CampoReporte::IdLista, texto(q, 2).trimmed());
            d.fija(CampoReporte::Lista, texto(q, 3).trimmed());
            d.fija(CampoReporte::Fecha, fecha(q.valor(4)));
            d.fija(CampoReporte::RutaArchivo, texto(q, 14).trimmed());
            d.fija(CampoReporte::Usuario, texto(q, 15).trimmed());
        }
        const QString r = texto(q, 16).trimmed();
        if (!r.isEmpty()) {
            retransmitido = r;
        }
        FilaReporte f = fila(q, def, int(d.filas.size()) + 1);
        // The same rule as the scale file: a code below 10000 gets a scale record.
        if (QlUtil::TextoAMoneda(f.valores[int(CampoReporte::CodInterno)]) < 10000) {
            ++balanza;
        }
        d.filas.push_back(std::move(f));
    }
    q.termina();
    if (!d.filas.isEmpty()) {
        agregaLoRegistrado(conexion, d);
    }
    for (const FilaReporte& f : d.filas) {
        avisos += f.marcada ? 1 : 0;
    }
    if (d.filas.isEmpty()) {
        throw FalloKX(
            ErroresReporte::kSinFilas,
            QStringLiteral("No hay filas en MV_TARVELO con Codigo = %1: no se imprime nada.")
                .arg(codigoLote),
            kFuente);
    }
    d.fija(CampoReporte::Titulo, def.titulo);
    d.fija(CampoReporte::Empresa, empresa.trimmed());
    d.fija(CampoReporte::Retransmitido, retransmitido);
    const QDateTime ahora = Reloj::ahora();
    d.fija(CampoReporte::Impreso, Regional::fechaCorta(ahora.date()) + QLatin1Char(' ') +
                                      ahora.time().toString(QStringLiteral("HH:mm")));
    d.fija(CampoReporte::Filas, QString::number(d.filas.size()));
    d.fija(CampoReporte::RegistrosBalanza, QString::number(balanza));
    d.fija(CampoReporte::Avisos, QString::number(avisos));
    return d;
}
