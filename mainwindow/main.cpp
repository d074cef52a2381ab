/*
 * Shows an empty window and runs Qt's event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Declared after app, since widgets need a live QApplication.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velontra"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
