#pragma once

#include <QString>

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
    explicit BaseDatos(DB_Dll& db) : db_(&db) {}
    // The program's main connection.
    static BaseDatos delPrograma();

    bool abierta() const;
    // The connection itself (null before the first connection).
    Conexion* conexion() const;
    // The engine the connection talks to.
    const Motor& motor() const;
    // The login the connection was opened with.
    QString usuario() const;
    // The suite's connection text.
    QString textoConexion() const;

    // The suite's statements, with its treatment of errors (the operator may
    // retry, go on or leave; a lost link is mended).
    void abre(const QString& sql, Recordset& rs) const;
    void ejecuta(const QString& sql) const;
    void cierra(Recordset& rs) const;
    // Whether `tabla` holds a row whose `campo` is `valor`; `rs` receives it.
    bool existeEnTabla(const QString& tabla, const QString& valor, const QString& campo,
                       Recordset* rs) const;

private:
    DB_Dll* db_;
};
