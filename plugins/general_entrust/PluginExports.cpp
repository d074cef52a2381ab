// Exports of the general entrust plug-in are added with its window.
