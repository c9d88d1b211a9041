// A load that stops on a failure halfway is never taken for a whole one: the
// window says so above the grid, "&Generar" asks first (default No), and a new
// batch clears the notice.
#include "VentanaPrueba.h"

#include "demo/BaseDemo.h"

#include <QRegularExpression>

namespace {

class CargaIncompletaTest : public VentanaTest {
protected:
    // A list of 200 pending prices whose last article's lookup fails, as a
    // fault of the database would in the middle of a load.
    void fallaEnElUltimoArticulo(EsquemaPrueba& e) {
        OpcionesMasivo o;
        o.filas = 200;
        o.hoy = kHoy;
        BaseDemo::generaMasivo(e.conexion(), o);
        const QString ultimo =
            e.valor("SELECT MAX(IdArticulo) FROM VT_MA_PRECIOS_ARTICULOS WHERE IDLISTA = 'M1' "
                    "AND TIPOLISTA = 'V' AND (ESTADO = '0-C' OR ESTADO = '0-M')")
                .toString()
                .trimmed();
        ASSERT_FALSE(ultimo.isEmpty());
        base().ejecutaDirecto("ALTER TABLE V_MA_ARTICULOS RENAME TO V_MA_ARTICULOS_BASE");
        // Evaluated row by row (malformed JSON), so only that article's row fails.
        base().ejecutaDirecto("CREATE VIEW V_MA_ARTICULOS AS SELECT IdArticulo, CASE WHEN "
                              "TRIM(IdArticulo) = '" +
                              ultimo +
                              "' THEN json(IdArticulo || '{') ELSE Descripcion END AS Descripcion, DescripAbrev, CodigoBarra, "
                              "Pesable, TASAIVA FROM V_MA_ARTICULOS_BASE");
    }
};

} // namespace

TEST_P(CargaIncompletaTest, SeMarcaYGenerarPreguntaAntes) {
    if (GetParam() != Plataforma::Sqlite) {
        // A server sorts the whole load before its first row, so a row that
        // fails stops it before anything is read; a link lost halfway is
        // tried on the server by the load's own tests.
        GTEST_SKIP() << "la falla a mitad de carga se prueba con el enlace perdido";
    }
    abre(true, [this](EsquemaPrueba& e) { fallaEnElUltimoArticulo(e); });
    QLabel* aviso = control<QLabel>("lblCarga");
    ASSERT_TRUE(aviso);
    EXPECT_FALSE(aviso->isVisible());
    // Every answer to the failure ends in the mark: leaving, passing over
    // the row, and retrying (the fault stays) and then leaving.
    const QList<QList<int>> respuestas = {
        {Operador::Abortar}, {Operador::Ignorar}, {Operador::Reintentar, Operador::Abortar}};
    for (const QList<int>& guion : respuestas) {
        SCOPED_TRACE(guion.first());
        op.limpia();
        enter("Codigo");
        enter("Fecha");
        escribeYEnter("IdLista", "M1");
        for (const int r : guion) {
            op.responde(r);
        }
        QTest::keyClick(ventana.get(), Qt::Key_C, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return aviso->isVisible(); }, 10000))
            << ultimoMensaje().toStdString();
        ASSERT_GE(op.preguntas().size(), guion.size());
        for (int i = 0; i < guion.size(); ++i) {
            EXPECT_EQ(op.preguntas()[i].estilo & 7, Operador::AbortarReintentarIgnorar);
        }
        const QRegularExpressionMatch m =
            QRegularExpression("^Carga incompleta: (\\d+) filas? cargadas?; "
                               "(?:quedaron|quedó) sin leer (\\d+) de (\\d+) filas$")
                .match(aviso->text());
        ASSERT_TRUE(m.hasMatch()) << aviso->text().toStdString();
        EXPECT_GT(m.captured(2).toInt(), 0);
        // One count: the mark's is the rows the window holds.
        EXPECT_EQ(m.captured(1).toInt(), estado.FilasCargadas());

        if (estado.FilasCargadas() > 0) {
            // "&Generar" asks first; its default No leaves everything as it was.
            op.limpia();
            op.respondeArchivo(base().carpeta());
            clic("cmdExaminar");
            op.responde(Operador::No);
            const QString codigo = campo("Codigo")->text();
            QTest::keyClick(ventana.get(), Qt::Key_G, Qt::AltModifier);
            const QString marca = aviso->text();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !op.preguntas().isEmpty() && ultimoMensaje().startsWith(marca); },
                5000))
                << ultimoMensaje().toStdString();
            EXPECT_TRUE(op.preguntas().last().estilo & Operador::SegundoPorDefecto);
            EXPECT_EQ(
                EsquemaPrueba().cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = " + codigo),
                0);
            EXPECT_FALSE(QFile::exists(base().carpeta() + "/CAMBIOS.TXT"));
        }

        // F3 asks about the same count the mark gives, then drops the rows
        // and the mark with them.
        op.limpia();
        op.responde(Operador::Si);
        QTest::keyClick(ventana.get(), Qt::Key_F3);
        QApplication::processEvents();
        ASSERT_EQ(op.preguntas().size(), 1);
        EXPECT_EQ(op.preguntas()[0].texto, LoteNovedades::Descartar(m.captured(1).toInt()));
        EXPECT_FALSE(aviso->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, CargaIncompletaTest, valoresMotores(), nombreMotor);
