// Lets the dialog registry open the four print previews under "PreviewTemplate", "PreviewTemplateExcel",
// "PreviewTemplateSerial" and "PreviewPdf".
#pragma once

struct AppServices;

class PreviewPages {
public:
    // The data-row preview takes its rows as a QVariant holding QList<LabelTemplateStoragePtr>, the PDF
    // preview its hand-over as a QVariant holding a HomePdfPreviewBean. Each prints on the services' printer.
    static void install(const AppServices &services);
};
