#pragma once

#include <QString>

#include "db/CapacidadesMotor.h"

class Conexion;
class DB_Dll;
class Motor;
class Recordset;

// The open connection and its engine, as the repositories are given it: one
// handle over the data-access object that connected, so that nobody copies
// that object's values into another one to share its connection. Copying the
// handle shares the same connection.
class BaseDatos {
public:
    // The handle of that data-access object's connection.
    BaseDatos(DB_Dll& db) : db_(&db) {}
    // The program's main connection.
    static BaseDatos delPrograma();

    bool abierta() const;
    // The connection itself (null before the first connection).
    Conexion* conexion() const;
    // The engine the connection talks to.
    const Motor& motor() const;
    // What the engine can do (before the first connection: the configured engine's).
    CapacidadesMotor capacidades() const;
    // A connection whose link was lost is opened again; true when it is open.
    bool reconecta() const;
    // The login the connection was opened with.
    QString usuario() const;
    // The suite's connection text.
    QString textoConexion() const;

    // The suite's statements, with its treatment of errors (the operator may
    // retry, go on or leave; a lost link is mended).
    void abre(const QString& sql, Recordset& rs) const;
    void ejecuta(const QString& sql) const;
    void cierra(Recordset& rs) const;
    // Whether `tabla` holds a row whose `campo` is `valor` (or, given, one that
    // meets `condicion`, a WHERE clause); `rs` receives it.
    bool existeEnTabla(const QString& tabla, const QString& valor, const QString& campo,
                       Recordset* rs, const QString& condicion = QString()) const;

private:
    // Prepared statements run through the data-access object's treatment of errors.
    friend class SentenciaPreparada;
    DB_Dll& dll() const { return *db_; }

    DB_Dll* db_;
};
