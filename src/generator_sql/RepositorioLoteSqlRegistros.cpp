#include "generator_sql/RepositorioLoteSqlInterno.h"

#include "db/BaseDatos.h"
#include "db/Conexion.h"
#include "db/Recordset.h"
#include "db/SentenciaPreparada.h"
#include "db/TextoSql.h"
#include "db/motores/Motor.h"
#include "generator_sql/FilaDeSentencia.h"
#include "runtime/ModGlobal.h"
#include "schema/TablaLote.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Regional.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

// The program's own tables beside the batch table: what each batch published
// and kept, its alerts, and the publications still to be done.

using namespace repositorio_lote;

namespace {
// The program's own tables beside the batch table; the suite's tables are
// never altered for them. Created on first use on a database made before
// them (the schema files and crear-base make them too).
QList<QPair<QString, QString>> tablasPropias(const Motor& motor) {
    const QString entero = motor.enteroLargo();
    const QList<QPair<QString, QString>> tablas = {
        // Batches committed whose files have not taken their final names yet.
        {QStringLiteral("MV_TARVELO_PENDIENTE"),
         QStringLiteral("(Codigo %1 NOT NULL, Destino varchar(1024), Temporal varchar(1024), "
                        "DestinoBalanza varchar(1024), TemporalBalanza varchar(1024))")},
        // What each publication of a batch wrote: length and SHA-256 of each
        // file, and where its copy was kept.
        {QStringLiteral("MV_TARVELO_ARCHIVOS"),
         QStringLiteral("(Codigo %1 NOT NULL, Archivo varchar(20) NOT NULL, Largo bigint NOT "
                        "NULL, Sha256 varchar(64) NOT NULL, Copia varchar(1024), Generado "
                        "varchar(30))")},
        // The price alerts the operator accepted for a batch.
        {QStringLiteral("MV_TARVELO_ALERTAS"),
         QStringLiteral("(Codigo %1 NOT NULL, CodInterno varchar(25), Motivo varchar(255))")},
        // The day of each pending load that became a batch, by list, and the
        // days without a batch it caught up on (ISO dates).
        {QStringLiteral("MV_TARVELO_CARGAS"),
         QStringLiteral("(Codigo %1 NOT NULL, IdLista varchar(4) NOT NULL, Dia varchar(10) NOT "
                        "NULL, RecuperaDesde varchar(10), RecuperaHasta varchar(10))")},
        // Batches whose rows came from a load that did not read its whole
        // source: the rows it read and the rows it found.
        {QStringLiteral("MV_TARVELO_INCOMPLETAS"),
         QStringLiteral("(Codigo %1 NOT NULL, Leidas integer NOT NULL, Total integer NOT NULL)")},
    };
    QList<QPair<QString, QString>> r;
    for (const auto& [nombre, columnas] : tablas) {
        r.append({nombre, motor.creaTablaSiFalta(nombre, columnas.arg(entero))});
    }
    return r;
}
} // namespace

void RepositorioLoteSql::TablasPropias(const QString& solo) {
    if (s_->tablasPropias || (!solo.isEmpty() && s_->tablasCreadas.contains(solo))) {
        return;
    }
    if (!db_.conexion() || !db_.conexion()->abierta()) {
        throw FalloKX(3709, kCerrada, QStringLiteral("cmdExportar"));
    }
    // Only a missing table is created: on SQLite even a CREATE that finds
    // its table waits for the write lock another generation holds.
    const QStringList existentes = db_.conexion()->tablas();
    for (const auto& [nombre, sql] : tablasPropias(capacidades().motor())) {
        if (solo.isEmpty() || nombre == solo) {
            if (!existentes.contains(nombre, Qt::CaseInsensitive)) {
                directa(sql);
            }
            s_->tablasCreadas.insert(nombre);
        }
    }
    s_->tablasPropias = solo.isEmpty();
}

QHash<QString, QString>
RepositorioLoteSql::UltimosPreciosTransmitidos(const QString& lista,
                                               const QStringList& codInternos) {
    QHash<QString, QString> r;
    if (ultimosPorCodigo(lista, codInternos,
                         [&](const QString& codigo, const std::optional<QString>& precio) {
                             if (precio) {
                                 r.insert(codigo.trimmed(), *precio);
                             }
                         })) {
        return r;
    }
    // One query per block of codes instead of one per article; every block
    // the same size (the last one repeats its last code), so one prepared
    // statement serves them all. The first row of each code is its latest.
    SentenciaPreparada& s = sentencia(
        s_->ultimosPrecios,
        QStringLiteral("SELECT CodInterno, Precio FROM MV_TARVELO WHERE IDLISTA = ? AND Fecha IS "
                       "NOT NULL AND CodInterno IN (") +
            marcas(kCodigosPorConsulta) +
            QStringLiteral(") ORDER BY CodInterno, Fecha DESC, ID DESC"),
        QStringLiteral("cmdExportar"));
    for (qsizetype desde = 0; desde < codInternos.size(); desde += kCodigosPorConsulta) {
        QVariantList valores{lista};
        for (qsizetype i = 0; i < kCodigosPorConsulta; ++i) {
            valores << codInternos[std::min(desde + i, codInternos.size() - 1)];
        }
        s.ejecuta(valores);
        while (s.siguiente()) {
            const QString codigo = QlUtil::NoNulo(s.valor(0)).trimmed();
            if (!r.contains(codigo)) {
                r.insert(codigo, QlUtil::NoNulo(s.valor(1)));
            }
        }
        s.termina();
    }
    return r;
}

void RepositorioLoteSql::AnotaArchivos(qint64 codigo, const std::vector<ArchivoGrabado>& archivos) {
    SentenciaPreparada& s =
        sentencia(s_->anotaArchivo,
                  QStringLiteral("INSERT INTO MV_TARVELO_ARCHIVOS (Codigo, Archivo, Largo, Sha256, "
                                 "Copia, Generado) VALUES (?, ?, ?, ?, ?, ?)"),
                  QStringLiteral("cmdExportar"));
    for (const ArchivoGrabado& a : archivos) {
        s.ejecuta({codigo, a.archivo, a.largo, a.sha256, a.copia.left(1024), a.generado});
    }
}

namespace {
// The columns of a file's record, in the order leeArchivos reads them.
const QString kColumnasArchivos = QStringLiteral(
    "SELECT Archivo, Largo, Sha256, Copia, Generado, Codigo FROM MV_TARVELO_ARCHIVOS ");

// The records a statement over MV_TARVELO_ARCHIVOS selected (kColumnasArchivos).
std::vector<ArchivoGrabado> leeArchivos(SentenciaPreparada& s) {
    std::vector<ArchivoGrabado> r;
    while (s.siguiente()) {
        r.push_back({QlUtil::NoNulo(s.valor(0)).trimmed(), s.valor(1).toLongLong(),
                     QlUtil::NoNulo(s.valor(2)).trimmed().toLower(),
                     QlUtil::NoNulo(s.valor(3)).trimmed(), QlUtil::NoNulo(s.valor(4)).trimmed(),
                     s.valor(5).toLongLong()});
    }
    s.termina();
    return r;
}

} // namespace

std::vector<ArchivoGrabado> RepositorioLoteSql::ArchivosGrabados(qint64 codigo) {
    TablasPropias();
    SentenciaPreparada& s = sentencia(
        s_->archivos, kColumnasArchivos + QStringLiteral("WHERE Codigo = ? ORDER BY Generado"),
        QStringLiteral("Verificar"));
    s.ejecuta({codigo});
    std::vector<ArchivoGrabado> r = leeArchivos(s);
    // Within one publication, the point-of-sale file first.
    std::stable_sort(r.begin(), r.end(), [](const ArchivoGrabado& a, const ArchivoGrabado& b) {
        if (a.generado != b.generado) {
            return a.generado < b.generado;
        }
        return a.archivo.compare(QLatin1String("CAMBIOS.TXT"), Qt::CaseInsensitive) == 0 &&
               b.archivo.compare(QLatin1String("CAMBIOS.TXT"), Qt::CaseInsensitive) != 0;
    });
    return r;
}

std::vector<ArchivoGrabado>
RepositorioLoteSql::ArchivosConHuella(const QString& archivo, qint64 largo, const QString& sha256) {
    TablasPropias();
    SentenciaPreparada& s = sentencia(
        s_->archivosConHuella,
        kColumnasArchivos +
            QStringLiteral("WHERE Sha256 = ? AND Largo = ? AND Archivo = ? ORDER BY Generado"),
        QStringLiteral("Verificar"));
    s.ejecuta({sha256.toLower(), largo, archivo});
    return leeArchivos(s);
}

void RepositorioLoteSql::AnotaAlertas(qint64 codigo, const std::vector<AlertaGrabada>& alertas) {
    SentenciaPreparada& s = sentencia(
        s_->anotaAlerta,
        QStringLiteral(
            "INSERT INTO MV_TARVELO_ALERTAS (Codigo, CodInterno, Motivo) VALUES (?, ?, ?)"),
        QStringLiteral("cmdExportar"));
    for (const AlertaGrabada& a : alertas) {
        s.ejecuta({codigo, a.codInterno.trimmed(), a.motivo.left(255)});
    }
}

void RepositorioLoteSql::AnotaPublicacion(const PublicacionPendiente& p) {
    // The note has room for two files, the point-of-sale file's and the
    // scale file's: a batch that writes more could not be published by a
    // later run, so it is not recorded at all.
    if (p.archivos.size() > 2) {
        throw FalloKX(5,
                      QStringLiteral("MV_TARVELO_PENDIENTE anota dos archivos por lote; el lote "
                                     "%1 escribe %2")
                          .arg(p.codigo)
                          .arg(p.archivos.size()),
                      QStringLiteral("cmdExportar"));
    }
    const auto archivo = [&](size_t i) {
        return i < p.archivos.size() ? p.archivos[i] : PublicacionPendiente::Archivo();
    };
    sentencia(s_->anotaPublicacion,
              QStringLiteral("INSERT INTO MV_TARVELO_PENDIENTE (Codigo, Destino, Temporal, "
                             "DestinoBalanza, TemporalBalanza) VALUES (?, ?, ?, ?, ?)"),
              QStringLiteral("cmdExportar"))
        .ejecuta({p.codigo, archivo(0).destino, archivo(0).temporal, archivo(1).destino,
                  archivo(1).temporal});
}

void RepositorioLoteSql::PublicacionHecha(qint64 codigo) {
    sentencia(s_->publicacionHecha,
              QStringLiteral("DELETE FROM MV_TARVELO_PENDIENTE WHERE Codigo = ?"),
              QStringLiteral("cmdExportar"))
        .ejecuta({codigo});
}

std::vector<PublicacionPendiente> RepositorioLoteSql::PublicacionesPendientes() {
    TablasPropias();
    SentenciaPreparada& s = sentencia(
        s_->pendientes,
        QStringLiteral("SELECT Codigo, Destino, Temporal, DestinoBalanza, TemporalBalanza FROM "
                       "MV_TARVELO_PENDIENTE ORDER BY Codigo"),
        QStringLiteral("cmdExportar"));
    s.ejecuta({});
    std::vector<PublicacionPendiente> r;
    while (s.siguiente()) {
        PublicacionPendiente p;
        p.codigo = s.valor(0).toLongLong();
        for (int c : {1, 3}) {
            p.archivos.push_back(
                {QlUtil::NoNulo(s.valor(c)).trimmed(), QlUtil::NoNulo(s.valor(c + 1)).trimmed()});
        }
        r.push_back(std::move(p));
    }
    s.termina();
    return r;
}
