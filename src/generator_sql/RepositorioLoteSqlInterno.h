#pragma once

// What the batch repository's source files share: its prepared statements
// and the few texts and limits every part of it uses.

#include "generator_sql/RepositorioLoteSql.h"

#include "db/SentenciaPreparada.h"
#include "generator_sql/FilaDeSentencia.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace repositorio_lote {
inline const QString kCerrada = QStringLiteral("La conexión con la base de datos no está abierta.");
// Codes per query of the last prices and of the scale articles: well inside
// every engine's limit of bound values.
inline constexpr int kCodigosPorConsulta = 400;
// Codes per query where they go as one array: a value of a few hundred KB.
inline constexpr int kClavesEnArreglo = 20000;
// `n` value marks for an IN list.
QString marcas(int n);
} // namespace repositorio_lote

struct RepositorioLoteSql::Sentencias {
    std::unique_ptr<SentenciaPreparada> articulo, tipo, ultimoPrecio, balanza, maximo, existe,
        balanzaEnBloque, marca, marcaEnEstado, insercion, estampa, guarda, libera, marcaEInserta,
        anotaPublicacion, publicacionHecha, pendientes, ultimosPrecios, anotaAlerta, anotaArchivo,
        archivos, archivosConHuella, ultimaCarga, anotaCarga, anotaIncompleta, ultimaFila,
        enviadasDesde, ultimosPorCodigo;
    bool tablasPropias = false;
    // The column types the catalogue gave, by table, once a connection.
    QHash<QString, QHash<QString, QString>> tiposDeTabla;
    // The connection those answers came from: another one asks again.
    const void* conexionCatalogo = nullptr;
    void delCatalogo(const void* conexion) {
        if (conexion != conexionCatalogo) {
            tiposDeTabla.clear();
            conexionCatalogo = conexion;
        }
    }
    // The program's own tables created one by one where a load needs one.
    QSet<QString> tablasCreadas;
    // The conditional mark and the insert as one statement, where the engine
    // has one (empty otherwise).
    QString marcaYGraba;
    // The open source cursor whose rows carry their article's data.
    CursorSentencia* conArticulo = nullptr;
    // Whether the article master is a table a source row can join on by
    // row id; unknown until a load asks.
    std::optional<bool> articulosConIdDeFila;
    // The last row's savepoint is still set, to be let go with the next
    // row's savepoint statement (or by the commit).
    bool puntoAbierto = false;
    // The last block's savepoint is still set, to be let go in the text of
    // the next block (or by the commit).
    bool puntoBloqueAbierto = false;
    // The type of each value of a block row, for a cast (empty: no blocks):
    // its place, the price row and its state at load, then the batch row.
    QStringList tiposBloque;
    // The block statements prepared so far, by number of rows.
    std::map<int, std::unique_ptr<SentenciaPreparada>> bloques;
    // Blocks as two statements (SQLite): the marks, then the rows whose
    // price rows were marked. Whether this generation writes them so, and
    // the statements by number of rows.
    bool bloqueSeparado = false;
    std::map<int, std::unique_ptr<SentenciaPreparada>> marcaBloque, insertaBloque;
    bool enGeneracion = false;
    // The open generation's lock waits end on the server after a slice
    // (PostgreSQL's lock_timeout), to be told and tried again up to the
    // command timeout, `limiteEspera` seconds.
    bool esperaPorTramos = false;
    int limiteEspera = 0;
    // The batch date of the last row, as bound (every row has the same).
    QString fechaTexto;
    QVariant fechaValor;
    // Type descriptions read during one load: a list has few types and many
    // rows. Emptied whenever a source query opens.
    QHash<QString, QString> tipos;
    // The last price sent for each article of the offers of the source's
    // block asked together (none: never sent), by CodInterno, for the list
    // `listaTransmitidos`; the source's block they were asked for. Emptied
    // whenever a source query opens.
    QHash<QString, std::optional<QString>> transmitidos;
    QString listaTransmitidos;
    int bloqueTransmitidos = 0;
    // The scale articles asked for together, by key (none: no such article).
    QHash<QString, std::optional<ArticulosBalanza::Articulo>> anticipados;
};
