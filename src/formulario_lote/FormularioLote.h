#pragma once

#include "generator/LoteNovedades.h"
#include "generator/PedidoLote.h"

#include <QString>
#include <optional>

class EstadoVentana;

// The main window's fields over the batch core: what the operator typed is
// accepted as Enter accepts it, turned into a request (PedidoLote) and
// handed to the core; what the core did is shown back in the fields and
// labels. Nothing here knows a widget.
class FormularioLote {
public:
    FormularioLote(EstadoVentana& ventana, LoteNovedades& lote) : ventana_(ventana), lote_(lote) {}

    EstadoVentana& ventana() { return ventana_; }
    LoteNovedades& lote() { return lote_; }

    // --- fields
    // The initial state: the next free code, today's date, nothing loaded.
    void InicializaFormulario();
    // The fields show the header again (after an edit that was not taken).
    void MuestraCabecera(const CabeceraLote& cabecera);
    void HabilitaEdicion(bool edicion);
    // The list typed in the IdLista field (or `texto`): a sales list shows
    // its name and opens the batch's fields.
    LoteNovedades::EleccionLista EligeLista(const QString& texto);
    // The Fecha field as Enter accepts it: empty, it becomes today's date.
    // False when it holds no date.
    bool AceptaFecha();
    // A header field a load cannot take, with the message that refuses it.
    struct Rechazo {
        QString campo; // its data field name
        QString mensaje;
    };
    // Before a load uses the header: each header field is accepted as Enter
    // accepts it, whether or not the operator pressed Enter there, so a load
    // never takes a list code without the name the database gives it.
    std::optional<Rechazo> ConfirmaCabecera();

    // The header the fields hold now. The list's code and name both come
    // from the list the IdLista field was confirmed with; a field whose text
    // is not that list's gives its text with no list (a load confirms the
    // field first; a generation refuses it).
    CabeceraLote Cabecera() const;
    // The request the window's fields, path label and range frame hold now.
    PedidoLote Pedido() const;

    // Whether `campoDeDatos` (Codigo, Fecha or IdLista) holding `texto` names
    // the value `cabecera` holds; other fields never belong to a header.
    static bool Coincide(const CabeceraLote& cabecera, const QString& campoDeDatos,
                         const QString& texto);
    // The header's value of that field, as the field shows it.
    static QString ValorDeCampo(const CabeceraLote& cabecera, const QString& campoDeDatos);
    static bool EsDeCabecera(const QString& campoDeDatos);

    // --- commands
    ResultadoCarga Carga();
    ResultadoCarga CargaNovedades();
    void AbreRangoManual();
    ResultadoCarga AceptaRangoManual();
    void CierraRangoManual();
    ResultadoCarga CargaManual();
    // The stored batch whose code the Codigo field holds.
    ResultadoCarga CargaLote();
    ResultadoGeneracion Genera();
    // The report of the batch whose code the Codigo field holds (throws
    // FalloKX when it holds no code).
    void ImprimeTestigo(bool etiquetas);

private:
    // A pending or manual load: the header confirmed first, as Enter would.
    ResultadoCarga CargaConCabecera(bool manual);

    EstadoVentana& ventana_;
    LoteNovedades& lote_;
};
