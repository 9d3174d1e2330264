-- Yearly counters behind the journal identifiers: one row per year in Tarih,
-- and per year the running counter (Indexi) and the year's first number
-- (Serino) in Mdbindex. The year and the counters are text: a counter is the
-- year's last two digits followed by the count.
CREATE TABLE "Tarih" (
  "Tarih" TEXT DEFAULT ''
);
-- Text keys in the collation JET of every text comparison (jx_ indexes).
CREATE INDEX "jx_Tarih_Tarih" ON "Tarih" ("Tarih" COLLATE JET);

CREATE TABLE "Mdbindex" (
  "Tarih"  TEXT DEFAULT '',
  "Indexi" TEXT DEFAULT '',
  "Serino" TEXT DEFAULT ''
);
CREATE INDEX "jx_Mdbindex_Tarih" ON "Mdbindex" ("Tarih" COLLATE JET);
