// The main window's fields over the batch core, with no widget: what the
// fields and labels show, and the request they make.
#include "PruebaLote.h"

#include "formulario_lote/EstadoVentana.h"
#include "formulario_lote/FormularioLote.h"
#include "generator/CargadorLote.h"

#include <type_traits>

namespace {

// A list's code and name come only together, from one row.
static_assert(!std::is_constructible_v<ListaPrecios, QString, QString>);
static_assert(!std::is_aggregate_v<ListaPrecios>);

class FormularioLoteTest : public PruebaLote {
protected:
    void SetUp() override {
        PruebaLote::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        esquema->lista("1", "LISTA UNO");
        esquema->lista("2", "LISTA DOS");
        esquema->lista("C1", "COMPRAS", "C");
        esquema->articulo({.idArticulo = "000101", .descripcion = "ARTICULO 000101"});
        for (const char* lista : {"1", "2"}) {
            PrecioPrueba p;
            p.idLista = lista;
            p.idArticulo = "000101";
            p.precios = {100};
            esquema->precio(p);
        }
        loteVentana =
            std::make_unique<LoteNovedades>(ventana, *repositorio, cartel, &ParametrosConfigurados);
        formulario = std::make_unique<FormularioLote>(ventana, *loteVentana);
        formulario->InicializaFormulario();
    }
    void TearDown() override {
        formulario.reset();
        loteVentana.reset();
        PruebaLote::TearDown();
    }

    EstadoVentana ventana;
    std::unique_ptr<LoteNovedades> loteVentana;
    std::unique_ptr<FormularioLote> formulario;
};

} // namespace

TEST_P(FormularioLoteTest, EstadoInicialYEdicion) {
    EXPECT_EQ(ventana.campo("Codigo"), "1");
    EXPECT_EQ(ventana.campo("Fecha"), "10/03/2026");
    EXPECT_EQ(ventana.campo("IdLista"), "");
    EXPECT_EQ(ventana.textoLista, "Lista de Precios: ");
    EXPECT_EQ(ventana.textoRuta, "...");
    EXPECT_TRUE(ventana.campoHabilitado("Codigo"));
    EXPECT_FALSE(ventana.campoHabilitado("Fecha"));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Cargar));
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Cerrar));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Cancelar));
    esquema->filaLote({.codigo = 57, .idLista = "1", .codInterno = "000000001"});
    formulario->InicializaFormulario();
    EXPECT_EQ(ventana.campo("Codigo"), "58");
    formulario->HabilitaEdicion(true);
    EXPECT_FALSE(ventana.campoHabilitado("Codigo"));
    EXPECT_TRUE(ventana.campoHabilitado("ArtHasta"));
    EXPECT_TRUE(
        ventana.habilitado(ControlVentana::Cargar) && ventana.habilitado(ControlVentana::Manual) &&
        ventana.habilitado(ControlVentana::Examinar) && ventana.habilitado(ControlVentana::Buscar));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Generar));
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Cancelar));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Cerrar));
    // A chosen path enables generating and labels; "..." disables them.
    ventana.fijaRuta("/x/CAMBIOS.TXT");
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Generar) &&
                ventana.habilitado(ControlVentana::Etiquetas));
    ventana.fijaRuta("...");
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Generar) ||
                 ventana.habilitado(ControlVentana::Etiquetas));
}

// The request takes the list the field was confirmed with, code and name
// together: a field edited since then names no list until it is confirmed
// in turn, so one list's name never goes with another list's code.
TEST_P(FormularioLoteTest, ElPedidoNoMezclaDosListas) {
    ventana.campo("IdLista") = "1";
    ASSERT_EQ(formulario->EligeLista("1"), LoteNovedades::EleccionLista::Elegida);
    PedidoLote p = formulario->Pedido();
    ASSERT_TRUE(p.cabecera.lista);
    EXPECT_EQ(p.cabecera.lista->codigo(), "1");
    EXPECT_EQ(p.cabecera.nombreLista(), "LISTA UNO");

    // List 2 typed and left without Enter: its code, and no name at all.
    ventana.campo("IdLista") = "2";
    p = formulario->Pedido();
    EXPECT_FALSE(p.cabecera.lista);
    EXPECT_EQ(p.cabecera.codigoLista(), "2");
    EXPECT_EQ(p.cabecera.nombreLista(), "");

    // The load confirms it first: the rows carry list 2 with its own name.
    ventana.fijaRuta(rutaCambios());
    ASSERT_EQ(formulario->CargaNovedades().estado, ResultadoCarga::Estado::Cargado);
    ASSERT_TRUE(ventana.cabecera && ventana.cabecera->lista);
    EXPECT_EQ(ventana.cabecera->lista->codigo(), "2");
    EXPECT_EQ(ventana.cabecera->nombreLista(), "LISTA DOS");
    EXPECT_EQ(ventana.textoLista, "Lista de Precios: LISTA DOS");

    // A purchase list is refused before the core sees it, the field named.
    ventana.campo("IdLista") = "C1";
    op.limpia();
    const ResultadoCarga r = formulario->CargaNovedades();
    EXPECT_EQ(r.estado, ResultadoCarga::Estado::Rechazado);
    EXPECT_EQ(r.campo, "IdLista");
    EXPECT_EQ(preguntas(), QStringList({LoteNovedades::kListaInexistente}));
    EXPECT_EQ(ventana.textoLista, "Lista de Precios: ");
}

// A stored batch reloaded through the code field: the fields show its
// header, the labels its list and path, and the window is in regeneration.
TEST_P(FormularioLoteTest, RecargaPorElCampoCodigo) {
    esquema->filaLote({.codigo = 9,
                       .idLista = "1",
                       .nombre = "LISTA D'UNO",
                       .fecha = kHoy.addDays(-3),
                       .codInterno = "000001234",
                       .rutaArchivo = "C:\\NOV\\CAMBIOS.TXT"});
    ventana.campo("Codigo") = " 9 ";
    ASSERT_EQ(formulario->CargaLote().estado, ResultadoCarga::Estado::Cargado);
    EXPECT_EQ(ventana.campo("Fecha"), fechaCorta(kHoy.addDays(-3)));
    EXPECT_EQ(ventana.campo("IdLista").trimmed(), "1");
    EXPECT_EQ(ventana.textoLista.trimmed(), "Lista de Precios: LISTA D'UNO");
    EXPECT_EQ(ventana.textoRuta, "C:\\NOV\\CAMBIOS.TXT");
    EXPECT_EQ(ventana.ayudaRuta, "C:\\NOV\\CAMBIOS.TXT");
    EXPECT_EQ(formulario->Pedido().ruta, "C:\\NOV\\CAMBIOS.TXT");
    EXPECT_FALSE(ventana.campoHabilitado("Codigo"));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Examinar));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Buscar));
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Generar));
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Etiquetas));
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Reporte));
    EXPECT_TRUE(ventana.habilitado(ControlVentana::Cancelar));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Cerrar));
    EXPECT_FALSE(ventana.habilitado(ControlVentana::Nuevo));

    // A code that is no number is refused before any question to the database.
    op.limpia();
    ventana.campo("Codigo") = "10 OR 1=1";
    EXPECT_EQ(formulario->CargaLote().estado, ResultadoCarga::Estado::Rechazado);
    EXPECT_EQ(preguntas(), QStringList({CargadorLote::kCodigoInvalido}));
}

// The range frame: opened with no bounds and letter M, closed by its load.
TEST_P(FormularioLoteTest, MarcoDelRango) {
    ventana.campo("IdLista") = "1";
    formulario->EligeLista("1");
    formulario->AbreRangoManual();
    EXPECT_TRUE(ventana.rangoVisible);
    EXPECT_EQ(ventana.campo("Letra"), "M");
    EXPECT_FALSE(ventana.rangoSinMarcar);
    ventana.tipoRango = "Familia";
    ventana.campo("ArtDesde") = " 01 ";
    ventana.rangoSinMarcar = true;
    const PedidoLote p = formulario->Pedido();
    EXPECT_TRUE(p.rango.porFamilia);
    EXPECT_EQ(p.rango.desde, " 01 ");
    EXPECT_EQ(p.rango.letra, "M");
    EXPECT_TRUE(p.rango.marca);
    formulario->AceptaRangoManual();
    EXPECT_FALSE(ventana.rangoVisible);
}

INSTANTIATE_TEST_SUITE_P(Motores, FormularioLoteTest, valoresMotores(), nombreMotor);
