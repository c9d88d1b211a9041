#include "db/motores/MotorSqlite.h"

#include "db/CapacidadesMotor.h"
#include "db/Conexion.h"
#include "db/SqliteKX.h"
#include "utility_library/CarpetasPrograma.h"

#include <QDir>

#include <sqlite3.h>

QString MotorSqlite::nombre() const {
    return QStringLiteral("SQLITE");
}

QString MotorSqlite::controladorQt() const {
    return QStringLiteral("QSQLITE");
}

QStringList MotorSqlite::explicaFalloDeConexion(const QString& descripcion, const QString&, int,
                                                const QString& base, const QString&) const {
    // The file as the connection looked for it: a name without a folder is
    // in the program's data folder, whoever and wherever runs it.
    const QString archivo = QDir::toNativeSeparators(Conexion::archivoSqlite(base));
    QString que;
    if (descripcion.contains(QLatin1String("unable to open"), Qt::CaseInsensitive)) {
        que = QStringLiteral("No se encontró o no se pudo abrir el archivo de base de datos SQLite "
                             "\"%1\".")
                  .arg(archivo);
    } else if (descripcion.contains(QLatin1String("not a database"), Qt::CaseInsensitive)) {
        que = QStringLiteral("El archivo \"%1\" no es una base de datos SQLite.").arg(archivo);
    } else {
        que = QStringLiteral("No se pudo abrir la base de datos SQLite \"%1\".").arg(archivo);
    }
    return {que,
            QStringLiteral("1. Verifique el archivo (@dbname): un nombre sin carpeta se toma de la "
                           "carpeta de datos del programa (%1), la misma para la ventana, "
                           "crear-base, cada comando y el servicio.")
                .arg(QDir::toNativeSeparators(CarpetasPrograma::escritura())),
            QStringLiteral("2. Verifique que el usuario del equipo pueda leer y escribir el "
                           "archivo y su carpeta.")};
}

QString MotorSqlite::producto() const {
    return QStringLiteral("SQLite");
}

QString MotorSqlite::tablaConIdDeFila() const {
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                          "NOCASE AND upper(sql) NOT LIKE '%WITHOUT ROWID%'");
}

void MotorSqlite::capacidades(CapacidadesMotor& c, bool odbc) const {
    c.leeMientrasEjecuta = !odbc;
    c.fechasComoTexto = fechasComoTexto();
    c.bloquesSeparados = !odbc;
}

QString MotorSqlite::opcionesDeConexion(int segundos) const {
    // The driver sets the busy timeout as the file opens, before any
    // statement of ours: a writer's lock is waited for, not failed on.
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(segundos, 5) * 1000);
}

QStringList MotorSqlite::ordenesDeSesion(const QString&) const {
    return {QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("PRAGMA temp_store=MEMORY"),
            // 4 MB of page cache: a batch of 100,000 rows keeps the process
            // small, and a larger cache did not make it faster.
            QStringLiteral("PRAGMA cache_size=-4000")};
}

void MotorSqlite::leeCodigoDeError(const QString& codigo, QString& sqlState, qint32& nativo) const {
    nativo = codigo.toInt();
    sqlState = QStringLiteral("HY000");
}

bool MotorSqlite::enProceso() const {
    return true;
}

bool MotorSqlite::esEsperaAgotada(qint32 nativo) const {
    // SQLITE_BUSY after the busy timeout, or SQLITE_LOCKED inside one
    // process; extended codes keep the primary code in the low byte.
    const int primario = nativo & 0xFF;
    return primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
}

QString MotorSqlite::explicaFallo(const QString& texto, const QString&, qint32 nativo,
                                 bool) const {
    // By SQLite's own code (extended codes keep it in the low byte), else by
    // its words.
    int primario = nativo & 0xFF;
    if (primario == 0) {
        if (texto.contains(QLatin1String("malformed"), Qt::CaseInsensitive)) {
            primario = SQLITE_CORRUPT;
        } else if (texto.contains(QLatin1String("not a database"), Qt::CaseInsensitive)) {
            primario = SQLITE_NOTADB;
        } else if (texto.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)) {
            primario = SQLITE_BUSY;
        }
    }
    switch (primario) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("El archivo de la base de datos está dañado: no se puede leer lo "
                              "que guarda. No siga trabajando sobre él y avise al administrador "
                              "para recuperarlo de una copia de seguridad.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Se agotó la espera: otra estación o programa está escribiendo en "
                              "la base de datos y no la liberó a tiempo. Vuelva a intentarlo "
                              "cuando termine; si se repite, avise al administrador.");
    case SQLITE_FULL:
        return QStringLiteral("El disco de la base de datos está lleno: libere espacio y vuelva "
                              "a intentarlo.");
    case SQLITE_IOERR:
        return QStringLiteral("No se pudo leer o escribir el archivo de la base de datos (falla "
                              "del disco o de la red): verifique el disco y vuelva a intentarlo.");
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos no admite escritura: verifique que el usuario del "
                              "equipo pueda escribir el archivo y su carpeta.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se pudo abrir el archivo de la base de datos o uno de sus "
                              "archivos de trabajo: verifique que exista y sus permisos.");
    default:
        return {};
    }
}

QString MotorSqlite::diaDe(const QString& columna) const {
    return QStringLiteral("date(%1)").arg(columna);
}

QString MotorSqlite::archivoEsquema() const {
    return QStringLiteral(":/esquema/sqlite.sql");
}

QString MotorSqlite::colacionDeTexto() const {
    // SQLite compares a function's result (LTRIM(RTRIM(col)) = 'x') byte
    // for byte unless told the collation.
    return QStringLiteral(" COLLATE KX");
}

QString MotorSqlite::ahora() const {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S','now','localtime')");
}

bool MotorSqlite::preparaBaseQt(QSqlDatabase& db) const {
    return RegistraKXSqlite(db);
}

QString MotorSqlite::describeBase(const QString& base, const QString&, int) const {
    return QStringLiteral("%1 (SQLite)").arg(Conexion::archivoSqlite(base));
}
