<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Aide de l'écran des informations complémentaires : un texte qui défile, puis le schéma de la prise -->
<arbdiag numfich=more0002>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=962304>
</phrase>
</par>
<par>
<phrase code=962311>
</phrase>
</par>
<par>
<phrase code=962312>
</phrase>
</par>
<par>
<phrase code=962313>
</phrase>
</par>
<par>
<phrase code=962314>
</phrase>
</par>
<par>
<phrase code=962315>
</phrase>
</par>
<par>
<phrase code=962316>
</phrase>
</par>
<par>
<phrase code=962317>
</phrase>
</par>
<par>
<phrase code=962318>
</phrase>
</par>
<par>
<phrase code=962320>
</phrase>
</par>
<par>
<phrase code=962321>
</phrase>
</par>
<par>
<phrase code=962322>
</phrase>
</par>
<par>
<phrase code=962323>
</phrase>
</par>
<par>
<phrase code=962324>
</phrase>
</par>
<par>
<phrase code=962325>
</phrase>
</par>
<par>
<phrase code=962326>
</phrase>
</par>
<par>
<phrase code=962327>
</phrase>
</par>
<par>
<phrase code=962328>
</phrase>
</par>
<par>
<phrase code=962329>
</phrase>
</par>
<par>
<phrase code=962330>
</phrase>
</par>
<par>
<phrase code=962331>
</phrase>
</par>
<par>
<phrase code=962332>
</phrase>
</par>
<par>
<phrase code=962333>
</phrase>
</par>
<par>
<phrase code=962334>
</phrase>
</par>
<par>
<phrase code=962335>
</phrase>
</par>
</debut>
<result poslig=2 poscol=1>
<par>
<phrase code=962305>
</phrase>
</par>
<par>
<phrase code=962319>
</phrase>
</par>
<img nomfich=SCHEMA01.BMP>
</img>
</result>
</cel>
