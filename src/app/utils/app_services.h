// The services whose state screens show: who is signed in, the current printer and the server's catalogues;
// and the hubs screens talk through: the event bus and the registry where screens find one another's
// controllers. The composition root hands them to the screens it installs, and each screen follows their
// changed() signals; a test builds a screen with instances of its own.
#pragma once

class Catalogues;
class CurrentPrinter;
class EventBus;
class ServiceLocator;
class SignedInUser;

struct AppServices {
    SignedInUser &user;
    CurrentPrinter &printer;
    Catalogues &catalogues;
    EventBus &bus;
    ServiceLocator &locator;

    // The application's: the ones the sign-in, the print road and the catalogue loads change.
    static AppServices application();
};
