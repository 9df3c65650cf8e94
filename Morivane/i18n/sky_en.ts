<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>WeatherService</name>
    <message>
        <source>Météo indisponible pour le moment (réseau). Dernier état connu conservé.</source>
        <translation>Weather unavailable for now (network). The last known state is kept.</translation>
    </message>
    <message>
        <source>Position refusée ou indisponible : heures fixes et météo « clair » par défaut. Autorise la localisation dans Paramètres › Confidentialité pour suivre le soleil et la météo.</source>
        <translation>Location denied or unavailable: fixed hours and “clear” weather by default. Allow location in Settings › Privacy to follow the sun and the weather.</translation>
    </message>
</context>
</TS>
