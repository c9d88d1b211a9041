#pragma once

#include "generator/ImpresorTestigo.h"

// The witness and labels reports through the utility library's report
// service, with the company name of the configuration.
class TestigoQlReport : public ImpresorTestigo {
public:
    void ImprimeTestigo(qint64 codigo, bool etiquetas) override;
};
