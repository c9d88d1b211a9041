// A load that fails before its last row, whatever the answer and whatever
// runs it, is never taken for a whole one: it ends marked incomplete with the
// count every question gives, "&Generar" asks first and the batch records
// it; Retry reads again for real.
#include "ArchivosPrueba.h"
#include "PruebaLote.h"
#include "cli/ComandoLote.h"
#include "generator/CargadorNovedades.h"
#include "generator/GeneradorLote.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Thirty pending prices of list 1; while the table KX_FALLA holds a row, the
// load fails at the twentieth: either its article type's lookup (the row) or
// the source query's own next row (SQLite only: a server reads its whole
// source before the first row).
class CargaFallidaTest : public PruebaLote {
protected:
    static constexpr int kFilas = 30;
    static constexpr int kFalla = 20; // 1-based place of the failing row
    enum class Donde { Fila, Consulta };

    void SetUp() override {
        PruebaLote::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        esquema->lista("1", "LISTA UNO");
        esquema->tipo("T1", "LACTEOS");
        esquema->tipo("TX", "FALLA");
        for (int i = 1; i <= kFilas; ++i) {
            const QString cod = QStringLiteral("%1").arg(100 + i, 6, 10, QLatin1Char('0'));
            ArticuloPrueba a;
            a.idArticulo = cod;
            a.descripcion = "ARTICULO " + cod;
            a.tipo = i == kFalla ? "TX" : "T1";
            a.rubro = "05";
            esquema->articulo(a);
            PrecioPrueba p;
            p.idLista = "1";
            p.idArticulo = cod;
            p.precios = {100.0 + i, 80, 0};
            p.costo = 60;
            const qint64 id = esquema->precio(p);
            if (i == kFalla) {
                idFalla = id;
                articuloFalla = cod;
            }
        }
        eligeLista("1", "LISTA UNO");
        base().ejecutaDirecto("CREATE TABLE KX_FALLA (X integer)");
        base().ejecutaDirecto("INSERT INTO KX_FALLA VALUES (1)");
    }

    bool sqlite() const { return esquema->plataforma() == Plataforma::Sqlite; }

    // An expression that fails, row by row, where `condicion` holds.
    QString falla(const QString& condicion, const QString& valor, const QString& columna) const {
        const QString error = sqlite() ? QStringLiteral("json(%1 || '{')").arg(columna)
                                       : QStringLiteral("CAST(CAST(%1 AS text) AS integer)::text")
                                             .arg(columna);
        return QStringLiteral("CASE WHEN %1 AND EXISTS (SELECT 1 FROM KX_FALLA) THEN %2 ELSE %3 "
                              "END")
            .arg(condicion, error, valor);
    }

    void preparaFalla(Donde donde) {
        if (donde == Donde::Fila) {
            base().ejecutaDirecto("ALTER TABLE V_TA_TIPOARTICULO RENAME TO KX_TIPOS");
            base().ejecutaDirecto("CREATE VIEW V_TA_TIPOARTICULO AS SELECT IdTipo, " +
                                  falla("TRIM(IdTipo) = 'TX'", "DESCRIPCION", "IdTipo") +
                                  " AS DESCRIPCION FROM KX_TIPOS");
            return;
        }
        const QString columnas =
            "p.ID, p.IDLISTA, c.TIPOLISTA, c.NOMBRE, p.ESTADO, p.CAMBIOCODBARRA, "
            "p.FHOFERTADESDE, p.FHOFERTAHASTA, p.SUSPENDIDO, " +
            falla("p.IdArticulo = '" + articuloFalla + "'", "p.precio1", "p.IdArticulo") +
            " AS precio1, p.precio2, p.precio3, p.precio4, p.precio5, p.precio6, p.precio7, "
            "p.precio8, p.COSTO, p.IdArticulo, a.Descripcion AS Descripcionarticulo, a.Tipo, "
            "a.Rubro, a.IdFamilia AS IDFAMILIA FROM V_MA_PRECIOS p INNER JOIN V_MA_PRECIOSCAB c "
            "ON c.IDLISTA = p.IDLISTA LEFT JOIN V_MA_ARTICULOS a ON a.IdArticulo = p.IdArticulo";
        base().ejecutaDirecto("DROP VIEW VT_MA_PRECIOS_ARTICULOS");
        base().ejecutaDirecto("CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS SELECT " + columnas);
    }

    void arregla() { base().ejecutaDirecto("DELETE FROM KX_FALLA"); }

    // "Carga incompleta: N filas cargadas; ..." : N.
    static int cargadasDelAviso(const QString& aviso) {
        const QRegularExpressionMatch m =
            QRegularExpression("^Carga incompleta: (\\d+) filas? cargadas?; ").match(aviso);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    qint64 idFalla = 0;
    QString articuloFalla;
};

} // namespace

TEST_P(CargaFallidaTest, CadaRespuestaDejaLaCargaEnteraOMarcada) {
    struct Caso {
        const char* nombre;
        Donde donde;
        int respuesta;
        bool arreglaAntes; // the fault is mended while the question waits
        int luego;         // the answer when it is asked again (0: not asked again)
        // What the load leaves: whole, or marked with the rows read.
        bool entera;
        int leidas;
    };
    const Caso casos[] = {
        {"fila, Interrumpir", Donde::Fila, Operador::Abortar, false, 0, false, kFalla - 1},
        {"fila, Ignorar", Donde::Fila, Operador::Ignorar, false, 0, false, kFilas - 1},
        // The row's lookup runs again: while it fails the question comes back.
        {"fila, Reintentar, sigue la falla", Donde::Fila, Operador::Reintentar, false,
         Operador::Abortar, false, kFalla - 1},
        {"consulta, Interrumpir", Donde::Consulta, Operador::Abortar, false, 0, false, kFalla - 1},
        {"consulta, Ignorar", Donde::Consulta, Operador::Ignorar, false, 0, false, kFalla - 1},
        // The source's statement is dead after its failure: Retry reads it
        // again from its first row, and the load is whole.
        {"consulta, Reintentar", Donde::Consulta, Operador::Reintentar, true, 0, true, kFilas},
    };
    bool preparada[2] = {false, false};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.donde == Donde::Consulta && !sqlite()) {
            continue;
        }
        if (!preparada[int(c.donde)]) {
            preparaFalla(c.donde);
            preparada[int(c.donde)] = true;
        }
        base().ejecutaDirecto("DELETE FROM KX_FALLA");
        base().ejecutaDirecto("INSERT INTO KX_FALLA VALUES (1)");
        esquema->ejecuta("DELETE FROM MV_TARVELO");
        esquema->ejecuta("DELETE FROM MV_TARVELO_INCOMPLETAS");
        esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-M'");
        nuevoPedido();
        eligeLista("1", "LISTA UNO");
        op.limpia();
        // The fault can be mended while the first question waits.
        OperadorAlPreguntar arreglador(
            op, c.arreglaAntes ? std::function<void()>([this] { arregla(); }) : nullptr, true);
        fijaOperador(&arreglador);
        op.responde(c.respuesta);
        if (c.luego) {
            op.responde(c.luego);
        }
        const ResultadoCarga r = lote->CargaNovedades(pedido);
        fijaOperador(&op);
        ASSERT_GE(op.preguntas().size(), c.luego ? 2 : 1);
        EXPECT_EQ(op.preguntas().first().estilo & 7, Operador::AbortarReintentarIgnorar);
        if (c.luego) {
            EXPECT_EQ(op.preguntas()[1].estilo & 7, Operador::AbortarReintentarIgnorar);
        }
        // No row that was never read is named: only the row that failed, by
        // its own ID.
        for (const auto& p : op.preguntas()) {
            EXPECT_FALSE(p.texto.contains("artículo 000000000")) << p.texto.toStdString();
            EXPECT_FALSE(p.texto.contains("Id ,")) << p.texto.toStdString();
        }
        EXPECT_EQ(r.incompleta, !c.entera);
        EXPECT_EQ(estadoLote.cargaIncompleta.has_value(), !c.entera);
        EXPECT_EQ(r.leidas, c.leidas);
        EXPECT_EQ(estadoLote.FilasCargadas(), c.leidas);
        if (c.entera) {
            EXPECT_EQ(r.estado, ResultadoCarga::Estado::Cargado);
            continue;
        }
        EXPECT_EQ(r.total, kFilas);
        const QString aviso = estadoLote.cargaIncompleta->texto();
        // One count: the mark's and the question before dropping the rows.
        EXPECT_EQ(cargadasDelAviso(aviso), estadoLote.FilasCargadas()) << aviso.toStdString();
        const int sinLeer = kFilas - c.leidas;
        EXPECT_TRUE(aviso.endsWith((sinLeer == 1 ? QString("quedó sin leer 1")
                                                 : QString("quedaron sin leer %1").arg(sinLeer)) +
                                   QString(" de %1 filas").arg(kFilas)))
            << aviso.toStdString();
        op.limpia();
        op.responde(Operador::No);
        EXPECT_FALSE(lote->ConfirmaDescartar());
        ASSERT_EQ(op.preguntas().size(), 1);
        EXPECT_EQ(op.preguntas()[0].texto, LoteNovedades::Descartar(cargadasDelAviso(aviso)));
        for (int f = 1; f <= estadoLote.filas.Cantidad(); ++f) {
            EXPECT_NE(celda(f, FilaNovedad::CodInterno).trimmed(), "000" + articuloFalla);
        }

        // "&Generar" asks first; Yes records the batch as incomplete.
        pedido.ruta = rutaCambios();
        op.limpia();
        op.responde(Operador::Si).responde(Operador::No); // generate; no witness
        const ResultadoGeneracion g = genera();
        ASSERT_EQ(g.estado, ResultadoGeneracion::Estado::Generado);
        ASSERT_GE(op.preguntas().size(), 1);
        EXPECT_TRUE(op.preguntas()[0].texto.startsWith(aviso)) << op.preguntas()[0].texto.toStdString();
        EXPECT_EQ(esquema->cuenta("SELECT COUNT(*) FROM MV_TARVELO_INCOMPLETAS WHERE Codigo = " +
                                  g.codigo + " AND Leidas = " + QString::number(c.leidas) +
                                  " AND Total = " + QString::number(kFilas)),
                  1);
        EXPECT_EQ(esquema->cuenta("SELECT COUNT(*) FROM MV_TARVELO"), c.leidas);
        EXPECT_EQ(esquema->valor("SELECT ESTADO FROM V_MA_PRECIOS WHERE ID = ?", {idFalla})
                      .toString()
                      .trimmed(),
                  "0-M");
    }
}

// Ignorar on one row: the other rows load, the row is named by its own ID
// in the warning of rows left pending.
TEST_P(CargaFallidaTest, IgnorarUnaFilaLaNombraPorSuId) {
    preparaFalla(Donde::Fila);
    op.responde(Operador::Ignorar);
    const ResultadoCarga r = lote->CargaNovedades(pedido);
    ASSERT_EQ(op.preguntas().size(), 2) << preguntas().join("|").toStdString();
    const QString aviso = op.preguntas()[1].texto;
    EXPECT_TRUE(aviso.contains(" no se carg")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QString("Id %1, artículo %2: no se pudo leer").arg(idFalla).arg(
        articuloFalla)))
        << aviso.toStdString();
    EXPECT_EQ(aviso.count("\r\n"), 1) << aviso.toStdString();
    EXPECT_TRUE(r.incompleta);
}

// tarvelo-lote answers every failure by leaving: the load is abandoned, the
// mark is said on standard error and nothing is written.
TEST_P(CargaFallidaTest, ElComandoDiceLaMarcaYNoGenera) {
    preparaFalla(Donde::Fila);
    // The command starts the program's own connection from the suite's line.
    BaseDePrueba::cierra(DB_Dll::instancia());
    QString linea = base().lineaSuite();
    QString salidaTexto, errores;
    QTextStream out(&salidaTexto), err(&errores);
    const int codigo = ComandoGenerar({"generar", linea, "--hoy", "2026-03-10", "--lista", "1",
                                       "--carpeta", carpeta.path()},
                                      out, err);
    out.flush();
    err.flush();
    EXPECT_EQ(codigo, CodigoLote::Abandonado) << errores.toStdString();
    EXPECT_TRUE(errores.contains(QString("Carga incompleta: %1 filas cargadas; quedaron sin leer "
                                         "%2 de %3 filas")
                                     .arg(kFalla - 1)
                                     .arg(kFilas - kFalla + 1)
                                     .arg(kFilas)))
        << errores.toStdString();
    EXPECT_TRUE(salidaTexto.isEmpty());
    EXPECT_EQ(EsquemaPrueba().cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
    EXPECT_FALSE(QFile::exists(rutaCambios()));
}

INSTANTIATE_TEST_SUITE_P(Motores, CargaFallidaTest, valoresMotores(), nombreMotor);
