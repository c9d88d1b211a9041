#pragma once

#include "db/Plataforma.h"
#include "db/motores/PlataformaDeLaSuite.h"

#include <QString>
#include <QStringList>
#include <vector>

struct CapacidadesMotor;
class QDate;
class QSqlDatabase;

// Everything that differs from one database engine to the next, in one class
// per engine: what it can do, its name, its Qt driver, the session it needs,
// its schema file and the statements that only it speaks. The rest of the
// program asks the engine of its connection (MotorDe) instead of comparing
// platforms. A new engine is one more subclass and its line in Motores().
class Motor {
public:
    virtual ~Motor() = default;

    virtual Plataforma plataforma() const = 0;
    // The name the command line and the connection settings use ("SQLITE").
    virtual QString nombre() const = 0;
    // Qt's driver for a native connection ("QSQLITE"); empty when the engine
    // is reached through ODBC only.
    virtual QString controladorQt() const = 0;
    // The engine's own product name in messages ("SQLite").
    virtual QString producto() const = 0;

    // Sets what the engine can do on `c` (its platform already set), natively
    // or through ODBC.
    virtual void capacidades(CapacidadesMotor& c, bool odbc) const = 0;

    // The Qt driver's connect options of a native connection whose
    // statements wait `segundos` at most.
    virtual QString opcionesDeConexion(int segundos) const;

    // Statements every new native session runs first; `ordenFecha` is the
    // day/month/year order of the connection settings ("DMY").
    virtual QStringList ordenesDeSesion(const QString& ordenFecha) const;

    // The day of a date column, without its time part.
    virtual QString diaDe(const QString& columna) const;
    // Savepoints: set, go back to, let go of (empty when the engine lets go
    // of them by itself).
    virtual QString puntoGuardado(const QString& nombre) const;
    virtual QString vuelveAPunto(const QString& nombre) const;
    virtual QString liberaPunto(const QString& nombre) const;

    // The schema file in the program's resources; empty when the program
    // does not create this engine's databases.
    virtual QString archivoEsquema() const;
    // The integer type of a 64-bit column of our own tables.
    virtual QString enteroLargo() const;
    // A CREATE TABLE that does nothing, and says nothing, when the table exists.
    virtual QString creaTablaSiFalta(const QString& tabla, const QString& columnas) const;
    // The statements that take a lock held until the transaction ends, so
    // that two processes never number batches at the same time; none when
    // the transaction's own start is the lock (SQLite's BEGIN IMMEDIATE).
    // Waiting for it, and for the rows another transaction holds, ends on
    // the server after `segundos` (0: no limit) with a failure that
    // esEsperaAgotada recognises, so that no wait outlives the command
    // timeout, nor a killed client.
    virtual QStringList candadoDeTransaccion(const QString& recurso, qint64 clave,
                                             int segundos) const;
    // A statement that takes the same lock without waiting, and answers one
    // row whose first value is true when it did; empty where the engine has
    // none (the wait is then the server's, whole).
    virtual QString intentaCandado(qint64 clave) const { (void)clave; return {}; }
    // The largest batch code the batch table's code column holds.
    virtual qint64 maximoCodigo() const;

    // --- errors of a native connection (ODBC reads its own)
    // The SQLSTATE and native number of a failure, from the Qt driver's
    // error code: a server's SQLSTATE by default.
    virtual void leeCodigoDeError(const QString& codigo, QString& sqlState, qint32& nativo) const;
    // The database is a file of this process: no link to lose or to probe,
    // and the error codes are the engine's own.
    virtual bool enProceso() const;
    // A native failure that only means another connection held a lock
    // longer than the wait.
    virtual bool esEsperaAgotada(qint32 nativo) const;
    // A failure to connect told to the operator in Spanish: first what
    // failed, naming the database or server, then the advice that fits this
    // engine, one line each. Empty: the suite's own connection message
    // (written for SQL Server) is shown.
    virtual QStringList explicaFalloDeConexion(const QString& descripcion, const QString& servidor,
                                               int puerto, const QString& base,
                                               const QString& usuario) const;
    // A failure of a statement once connected, told to the operator: one
    // Spanish sentence of what happened and what to do, from the driver's
    // text, the SQL state, the native number and whether the link is gone;
    // the driver's text follows it as the detail. Empty: nothing particular
    // is known, and the driver's text stands alone.
    virtual QString explicaFallo(const QString& texto, const QString& sqlState, qint32 nativo,
                                 bool enlacePerdido) const;
    // The sentences every engine may give (explicaFallo).
    static const QString kEnlacePerdido, kServidorInalcanzable, kEsperaDeBloqueo;
    // The cheapest statement that proves the link to the server is up.
    virtual QString sondeoDeEnlace() const;

    // --- how the program reaches and drives it
    // The program reaches it through ODBC only, whatever driver Qt offers.
    virtual bool soloPorOdbc() const;
    // The connection's isolation level is set by a statement of the session
    // (SET TRANSACTION ISOLATION LEVEL) whenever it changes.
    virtual bool isolacionPorSesion() const;
    // A text of several statements answers through one result per statement,
    // read one after the other.
    virtual bool resultadosEncadenados() const;
    // The suite's statistics database may live beside the main one on the
    // same server.
    virtual bool admiteBaseEstadisticas() const;

    // --- a source read through a cursor declared on the server (engines
    // whose capacidades set cursorDeclarado)
    virtual QString declaraCursor(const QString& nombre, const QString& consulta) const;
    virtual QString traeDeCursor(const QString& nombre, int filas) const;
    virtual QString cierraCursor(const QString& nombre) const;
    // The catalogue query that answers each column of `tabla` (lower case)
    // with the name of its type as a cast takes it; empty when not offered.
    virtual QString tiposDeColumnas(const QString& tabla) const;
    // A query with one value mark, the name of a table: it gives a row when
    // that name is an ordinary table whose rows have a row id the engine
    // can join on (not a view). Empty: the engine has none.
    virtual QString tablaConIdDeFila() const;
    // A query for the rows of `tabla` whose `clave` is one of `cantidad`
    // value marks, giving `columnas`: "SELECT columnas FROM tabla WHERE clave
    // IN (?, ...)" unless the engine answers another form faster. A key
    // matched by several rows may give only one of them.
    virtual QString buscaPorClaves(const QString& columnas, const QString& tabla,
                                   const QString& clave, int cantidad) const;
    // A query that runs `subconsulta` once for each of `cantidad` keys (value
    // marks, first in the text), one row per key in the keys' order: the
    // key's place from 1, then the subquery's columns (null where it gave
    // no row). The subquery names its key kx_claves.kx_clave and compares it
    // as it would compare a bound text. Empty: the engine has none, and the
    // keys are asked one by one.
    virtual QString porCadaClave(const QString& subconsulta, int cantidad) const;
    // Whether buscaPorClaves and porCadaClave also take their keys as one
    // value, an array (`cantidad` 0; arregloDeClaves gives its value): one
    // statement for any number of keys, none of them repeated to fill it.
    virtual bool clavesEnArreglo() const { return false; }
    // The keys as the one value of that array mark.
    virtual QString arregloDeClaves(const QStringList& claves) const;

    // --- the suite's SQL Server statements on this engine (Dialecto)
    // They are rewritten into this engine's SQL; false: they run as written
    // (SQL Server's own, and Oracle's, which the suite writes for it).
    virtual bool reescribeSqlDeLaSuite() const;
    // Every SET of the suite only sets session options this engine has not.
    virtual bool descartaTodoSet() const;
    // Names in brackets ([Codigo Viejo]) become quoted names.
    virtual bool nombresEntreComillas() const;
    // LEN, LTRIM and RTRIM take their argument as text (SQL Server trims
    // numbers too).
    virtual bool recortaComoTexto() const;
    // LIKE tells upper from lower case, which SQL Server's collation does not.
    virtual bool likeDistingueMayusculas() const;
    // Date literals in the connection's day/month/year order become ISO
    // dates, the form the engine stores and compares.
    virtual bool fechasLiteralesIso() const;
    // What a compared text literal carries so that it compares as SQL
    // Server's collation does (" COLLATE KX"); empty when the column's own
    // collation already does.
    virtual QString colacionDeTexto() const;
    // GETDATE(): the local time to the second.
    virtual QString ahora() const;

    // --- values and statements of the program's own connections
    // Dates are bound and kept as ISO text.
    virtual bool fechasComoTexto() const;
    // A date given as a parameter inside a statement's text, read the same
    // under any date order of the session.
    virtual QString fechaComoParametro(const QDate& fecha) const;
    // A prepared statement goes through the engine's own library
    // (SentenciaPreparada), savepoints included: the same two savepoint
    // statements are prepared once instead of sent at every row.
    virtual bool preparaPuntosDeGuardado() const;
    // The suite's table names go through its Oracle dictionary before the
    // statement is prepared.
    virtual bool usaDiccionarioDeNombres() const;
    // Sets up a Qt connection the program opened by itself (the schema
    // builder) before its first statement; false when it could not.
    virtual bool preparaBaseQt(QSqlDatabase& db) const;
    // The statement that keeps the server's notices ("already exists,
    // skipping") out of a transaction that builds the schema; empty: none.
    virtual QString callaAvisos() const;

    // --- the suite's connection settings
    // The ODBC driver when the settings name none.
    virtual QString controladorOdbc() const;
    // An ODBC connection names the database by its service (DBQ=) instead
    // of a server, a port and a database.
    virtual bool odbcPorServicio() const;
    // The suite marks this engine's server setting with a '#'.
    virtual bool marcaServidor() const;
    // The OLE DB provider the suite records once the operator picks it.
    virtual QString proveedorOleDb() const;
    // The ADO connection string the suite keeps for these settings.
    virtual QString cadenaAdo(const QString& servidor, const QString& base, const QString& usuario,
                              const QString& clave, int puerto, const QString& extendida) const;
    // The entry of the connection dialog's platform list it starts on.
    virtual int entradaDelDialogo() const;
    // The database, as a summary names it.
    virtual QString describeBase(const QString& base, const QString& servidor, int puerto) const;

protected:
    // The ADO string's common part, up to the password.
    static QString cadenaAdoComun(const QString& proveedor, const QString& servidor,
                                  const QString& base, const QString& usuario,
                                  const QString& clave);
};

// Every engine the program knows, in the platform order.
const std::vector<const Motor*>& Motores();
const Motor& MotorDe(Plataforma p);
// The engine at `indice` of the connection dialog's platform list (the
// platform order); the suite's own when out of it.
const Motor& MotorDeLaLista(int indice);
// The engine of the suite's settings: the one picked, unless the server
// carries another engine's mark.
Plataforma PlataformaDeServidor(const QString& servidor, Plataforma elegida);
// The suite tells an Oracle database by its ADO connection string: "ORACLE"
// at or after position `desde` (its provider, OraOLEDB.Oracle.1).
bool CadenaAdoDeOracle(const QString& cadena, qsizetype desde = 0);
