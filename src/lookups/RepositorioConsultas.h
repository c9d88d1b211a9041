#pragma once

#include "lookups/ArbolConsulta.h"
#include "lookups/FilasConsulta.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class BaseDatos;
class Recordset;

// What the lookup windows ask of the database: the rows of the statement
// they show, the codes a tree node stands for, a shortage the operator
// reports. The windows hold one each and never see a statement's text or the
// connection. Reading the rows goes in separate calls (open, lay out, read,
// close) because the list lets the operator retry, skip or leave each one.
class RepositorioConsultas {
public:
    // On the program's main connection.
    RepositorioConsultas();
    explicit RepositorioConsultas(const BaseDatos& base);
    ~RepositorioConsultas();
    RepositorioConsultas(const RepositorioConsultas&) = delete;
    RepositorioConsultas& operator=(const RepositorioConsultas&) = delete;

    // --- the list
    // Opens the result of `sql`; throws as the suite's statements do.
    void abre(const QString& sql);
    bool abierta() const;
    void encolumnar(FilasConsulta& filas, const QString& sql, const QString& valoresDefault,
                    const std::function<QString(int)>& nombrePrecio) const;
    void leer(FilasConsulta& filas, const FilasConsulta::Lectura& l);
    // Closes the result (a failure goes to the operator as the suite's close does).
    void cierra();
    // Lets go of the result, closed or not.
    void suelta();

    // --- the tree
    // The families' statement: each family with its parent, computed by the
    // database, so the rows arrive parents first.
    static QString sentenciaFamilias();
    // Whether a statement reads the families.
    static bool esDeFamilias(const QString& sql);
    // The rows of the open result as tree rows: the code, its description
    // and (with `conPadre`, the families) the parent's code.
    QVector<ArbolConsulta::Fila> filasArbol(bool conPadre);
    // The value of `campoDevuelto` of the row of `tabla` whose `columna` is
    // `codigo`; false when there is none.
    bool valorDeCodigo(const QString& tabla, const QString& columna, const QString& codigo,
                       const QString& campoDevuelto, QString* valor) const;

    // --- articles
    // Records an article the operator reports short of stock, with the time
    // and the connection's user.
    void informaFaltante(const QString& codigo, const QString& descripcion) const;

private:
    std::unique_ptr<BaseDatos> base_;
    std::unique_ptr<Recordset> rs_;
};
