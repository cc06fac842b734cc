// The page's element of an id, as every part of the page looks its controls up.
export const element = (id) => document.getElementById(id);
